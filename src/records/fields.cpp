#include "records/fields.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>

namespace radecp::records {
namespace {

void append_right(std::string& out, std::string_view text, int width) {
  const auto w = static_cast<std::size_t>(width);
  if (text.size() > w) {
    out.append(w, '*');
    return;
  }
  out.append(w - text.size(), ' ');
  out.append(text);
}

// NaN, Infinity, -Infinity; the short forms Inf and -Inf when the field is too narrow.
void append_not_finite(std::string& out, double value, int width) {
  if (std::isnan(value)) {
    append_right(out, "NaN", width);
    return;
  }
  const bool negative = std::signbit(value);
  const std::string_view full = negative ? "-Infinity" : "Infinity";
  const std::string_view brief = negative ? "-Inf" : "Inf";
  append_right(out, full.size() <= static_cast<std::size_t>(width) ? full : brief, width);
}

// Appends "E+nn" / "E-nn" for magnitudes up to 99, "+nnn" / "-nnn" above.
char* put_exponent(char* p, int exponent) {
  const int magnitude = std::abs(exponent);
  if (magnitude <= 99) *p++ = 'E';
  *p++ = exponent < 0 ? '-' : '+';
  if (magnitude > 99) *p++ = static_cast<char>('0' + magnitude / 100);
  *p++ = static_cast<char>('0' + magnitude / 10 % 10);
  *p++ = static_cast<char>('0' + magnitude % 10);
  return p;
}

}  // namespace

void append_integer(std::string& out, long long value, int width) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  append_right(out, std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)), width);
}

void append_real(std::string& out, double value, int width, int digits, int scale) {
  if (!std::isfinite(value)) {
    append_not_finite(out, value, width);
    return;
  }
  // Correctly rounded decimal digits (ties to even): "-d.ddde+xx" with the
  // significant digits the field shows (d with scale 0, d + 1 with scale 1).
  const int precision = scale == 0 ? digits - 1 : digits;
  char decimal[64];
  const char* end =
      std::to_chars(decimal, decimal + sizeof decimal, std::fabs(value), std::chars_format::scientific, precision).ptr;
  const char* e = std::find(static_cast<const char*>(decimal), end, 'e');
  int exponent = 0;
  std::from_chars(e + 2, end, exponent);
  if (e[1] == '-') exponent = -exponent;

  char text[80];
  char* p = text;
  if (std::signbit(value)) *p++ = '-';
  const std::size_t fraction_len = static_cast<std::size_t>(precision);
  if (scale == 0) {
    *p++ = '0';
    *p++ = '.';
    *p++ = decimal[0];
    for (std::size_t i = 0; i < fraction_len; ++i) *p++ = decimal[2 + i];
    if (value != 0.0) ++exponent;
  } else {
    *p++ = decimal[0];
    *p++ = '.';
    for (std::size_t i = 0; i < fraction_len; ++i) *p++ = decimal[2 + i];
  }
  p = put_exponent(p, exponent);

  std::string_view shown(text, static_cast<std::size_t>(p - text));
  // One column too wide: the leading zero of "0." (or "-0.") gives way.
  const std::size_t zero = std::signbit(value) ? 1 : 0;
  if (shown.size() == static_cast<std::size_t>(width) + 1 && shown.substr(zero, 2) == "0.") {
    for (std::size_t i = zero; i + 1 < shown.size(); ++i) text[i] = text[i + 1];
    shown.remove_suffix(1);
  }
  append_right(out, shown, width);
}

void append_chars(std::string& out, std::string_view value, int width) {
  if (width < 0) {
    out.append(value);
    return;
  }
  const auto w = static_cast<std::size_t>(width);
  if (value.size() >= w) {
    out.append(value.substr(0, w));
  } else {
    out.append(w - value.size(), ' ');
    out.append(value);
  }
}

}  // namespace radecp::records
