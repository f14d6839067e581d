#pragma once
// Rows of a plain CSV file (RFC 4180): fields separated by commas, records ended by CR LF,
// a field quoted only when it holds a comma, a quote or a line break. Numbers are written
// in the shortest form that reads back to the same double.

#include <ostream>
#include <string>
#include <string_view>

namespace radecp::exports {

// One record, assembled in a buffer that the caller reuses from record to record.
class CsvRow {
 public:
  explicit CsvRow(std::string& buffer) : buffer_(buffer) { buffer_.clear(); }

  CsvRow& text(std::string_view value);
  // NaN is written as NaN, infinities as inf and -inf.
  CsvRow& number(double value);
  CsvRow& integer(long long value);
  CsvRow& empty();  // a missing value

  // Ends the record and writes it.
  void write(std::ostream& os);

 private:
  void separate();
  std::string& buffer_;
  bool first_ = true;
};

}  // namespace radecp::exports
