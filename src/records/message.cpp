#include "records/message.hpp"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace radecp::records {

namespace {

void append_escaped(std::string& out, unsigned char c) {
  switch (c) {
    case '\r':
      out += "\\r";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      break;
  }
  if (c >= 0x20 && c < 0x7f) {
    out.push_back(static_cast<char>(c));
    return;
  }
  std::array<char, 5> hex{};
  std::snprintf(hex.data(), hex.size(), "\\x%02x", static_cast<unsigned>(c));
  out += hex.data();
}

}  // namespace

std::string escaped(std::string_view text) {
  std::string out;
  for (const char c : text) append_escaped(out, static_cast<unsigned char>(c));
  return out;
}

std::string quote_value(std::string_view value) {
  std::string out(1, '\'');
  for (const char c : value.substr(0, quote_limit)) append_escaped(out, static_cast<unsigned char>(c));
  if (value.size() <= quote_limit) return out.append(1, '\'');
  return out.append("…' (").append(std::to_string(value.size())).append(" characters)");
}

std::string size_text(std::uintmax_t bytes) {
  constexpr std::array<const char*, 4> units{"KB", "MB", "GB", "TB"};
  if (bytes < 1024) return std::to_string(bytes) + " bytes";
  double value = static_cast<double>(bytes) / 1024;
  std::size_t unit = 0;
  while (value >= 1024 && unit + 1 < units.size()) {
    value /= 1024;
    ++unit;
  }
  std::array<char, 32> text{};
  const bool whole = bytes % (std::uintmax_t{1} << (10 * (unit + 1))) == 0;
  std::snprintf(text.data(), text.size(), whole ? "%.0f %s" : "%.1f %s", value, units[unit]);
  return text.data();
}

std::string cause_of(int error_number) {
  std::string text = std::strerror(error_number);
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace radecp::records
