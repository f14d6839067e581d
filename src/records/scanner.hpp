#pragma once
// The items of a free-form read statement, taken one by one from the lines of a file.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace radecp::records {

struct ScanItem {
  enum Kind { value, null, slash, end_of_file, bad_repeat };
  Kind kind = value;
  int repeat = 1;      // r of r*v and r*
  std::string text{};  // the value (quotes removed), or the whole item for bad_repeat
  bool quoted = false;
  std::size_t line = 0;  // index of the line the item ends on
};

class Scanner {
 public:
  Scanner(const std::vector<std::string_view>& lines, std::size_t first_line) : lines_(lines), line_(first_line) {}

  // The next value, null value or slash of the statement; end_of_file when the lines run out.
  ScanItem next();

  // Index of the line the scan stands on.
  std::size_t line() const { return line_; }
  // Position of the scan in that line.
  std::size_t column() const { return pos_; }

 private:
  bool at_line_end() const { return pos_ >= lines_[line_].size(); }
  char current() const { return lines_[line_][pos_]; }
  bool next_line();
  ScanItem value_item();
  ScanItem single_value(int repeat);
  ScanItem quoted_value(int repeat);
  ScanItem plain_value(int repeat);

  const std::vector<std::string_view>& lines_;
  std::size_t line_;
  std::size_t pos_ = 0;
  bool after_value_ = false;  // a comma met now ends the previous value instead of making a null
};

}  // namespace radecp::records
