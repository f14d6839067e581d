#include "records/numbers.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace radecp::records {
namespace {

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Skips the digits from pos on; returns how many there were.
std::size_t skip_digits(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < text.size() && is_digit(text[pos])) ++pos;
  return pos - start;
}

bool is_real_text(std::string_view text) {
  std::size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  std::size_t mantissa_digits = skip_digits(text, pos);
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    mantissa_digits += skip_digits(text, pos);
  }
  if (mantissa_digits == 0) return false;
  if (pos == text.size()) return true;
  if (std::string_view("EeDd").find(text[pos]) == std::string_view::npos) return false;
  ++pos;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  return skip_digits(text, pos) > 0 && pos == text.size();
}

}  // namespace

Conversion to_integer(std::string_view text, int& value) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  const std::size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
  if (text.size() == sign) return Conversion::malformed;
  for (std::size_t i = sign; i < text.size(); ++i) {
    if (!is_digit(text[i])) return Conversion::malformed;
  }
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() ? Conversion::ok : Conversion::out_of_range;
}

Conversion to_real(std::string_view text, double& value) {
  if (!is_real_text(text)) return Conversion::malformed;
  std::string plain(text[0] == '+' ? text.substr(1) : text);
  for (char& c : plain) {
    if (c == 'd' || c == 'D') c = 'e';
  }
  const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (result.ec == std::errc()) return Conversion::ok;
  // Out of range: an underflow reads as the nearest representable value, as strtod gives it.
  const double nearest = std::strtod(plain.c_str(), nullptr);
  if (std::isinf(nearest)) return Conversion::out_of_range;
  value = nearest;
  return Conversion::ok;
}

}  // namespace radecp::records
