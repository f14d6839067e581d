#pragma once
// Free-form reading: one read statement at a time over the lines of one input file.
// Values are separated by commas, blanks, tabs or line ends; r*v repeats, r* and ",,"
// give null values (the variable keeps its value), a slash ends the statement.
// Each statement starts on a new line and skips the rest of its last line.

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "records/name.hpp"

namespace radecp::records {

// The fatal input error: its message names the file, the line where known, and the problem.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A variable of a read statement.
using Target = std::variant<int*, double*, Name*>;

class FreeFormReader {
 public:
  // content == nullopt stands for a file that does not exist: the first read fails.
  FreeFormReader(std::string file_name, std::optional<std::string> content);

  // Loads the file at path; a missing file gives a reader whose first read fails.
  static FreeFormReader open(const std::filesystem::path& path, std::string file_name);

  void read(std::span<const Target> targets);
  void read(std::initializer_list<Target> targets) { read(std::span<const Target>(targets.begin(), targets.size())); }

  // Starts the next read at the first line of the file again.
  void rewind();

  const std::string& file_name() const { return file_name_; }
  // Number (from 1) of the last line the latest read took values from; 0 before any read.
  int line_number() const { return last_line_; }

  // One read statement as it was read: the lines (from 1) of its first and last value, the
  // text of each value (empty for a null value), and what its last line holds after the last
  // value (nothing after a slash, which ends the line on purpose).
  struct Statement {
    int first_line = 0, last_line = 0;
    std::vector<std::string> texts;
    std::string rest;
  };
  // The statements read since the start or the latest rewind, in order.
  const std::vector<Statement>& statements() const { return statements_; }
  // Number (from 1) of the first line after the latest read holding more than blanks; 0 when none.
  int next_text_line() const;

  // Throws InputError with "<file>, line <n>: <what>" (or "<file>: <what>" before any read).
  [[noreturn]] void fail(const std::string& what) const;

 private:
  std::string file_name_;
  std::optional<std::string> content_;
  std::vector<std::string> lines_;  // without line terminators (a trailing CR is dropped)
  std::size_t next_line_ = 0;        // index of the line where the next read starts
  int last_line_ = 0;
  std::vector<Statement> statements_;
};

}  // namespace radecp::records
