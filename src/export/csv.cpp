#include "export/csv.hpp"

#include <array>
#include <charconv>
#include <cmath>

namespace radecp::exports {

void CsvRow::separate() {
  if (!first_) buffer_ += ',';
  first_ = false;
}

CsvRow& CsvRow::text(std::string_view value) {
  separate();
  if (value.find_first_of(",\"\r\n") == std::string_view::npos) {
    buffer_ += value;
    return *this;
  }
  buffer_ += '"';
  for (const char c : value) {
    if (c == '"') buffer_ += '"';
    buffer_ += c;
  }
  buffer_ += '"';
  return *this;
}

CsvRow& CsvRow::number(double value) {
  separate();
  if (std::isnan(value)) {
    buffer_ += "NaN";  // without the sign std::to_chars may give it
    return *this;
  }
  std::array<char, 32> digits;
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  buffer_.append(digits.data(), end);
  return *this;
}

CsvRow& CsvRow::integer(long long value) {
  separate();
  std::array<char, 24> digits;
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  buffer_.append(digits.data(), end);
  return *this;
}

CsvRow& CsvRow::empty() {
  separate();
  return *this;
}

void CsvRow::write(std::ostream& os) {
  buffer_ += "\r\n";
  os << buffer_;
}

}  // namespace radecp::exports
