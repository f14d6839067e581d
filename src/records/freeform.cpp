#include "records/freeform.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>

#include "records/numbers.hpp"
#include "records/scanner.hpp"

namespace radecp::records {
namespace {

// The lines of a file without their terminators; a CR before the LF is dropped.
std::vector<std::string> split_lines(const std::string& content) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string_view line(content.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

[[noreturn]] void end_of_file(const std::string& file, std::size_t line_count, std::size_t index, std::size_t total) {
  std::string message = file + (line_count == 0 ? std::string(": end of file: the file is empty")
                                                : ": end of file after line " + std::to_string(line_count) +
                                                      " (the last line)");
  if (total > 0) message += " while reading value " + std::to_string(index + 1) + " of " + std::to_string(total);
  throw InputError(message);
}

[[noreturn]] void bad_value(const std::string& file, const ScanItem& item, std::size_t index, const std::string& what) {
  throw InputError(file + ", line " + std::to_string(item.line + 1) + ": value " + std::to_string(index + 1) +
                   " of the read " + what + ": '" + item.text + "'");
}

void check(Conversion conversion, const char* kind, const std::string& file, const ScanItem& item, std::size_t index) {
  if (conversion == Conversion::malformed) bad_value(file, item, index, std::string("is not a valid ") + kind);
  if (conversion == Conversion::out_of_range) {
    bad_value(file, item, index, std::string("is not a valid ") + kind + " (out of range)");
  }
}

// Stores the value of item in the variable at index (0-based) of the read.
void store(const Target& target, const ScanItem& item, std::size_t index, const std::string& file) {
  if (auto* const* name = std::get_if<Name*>(&target)) {
    **name = Name::of(item.text);
    return;
  }
  const Conversion quoted = Conversion::malformed;  // a quoted value is never a number
  if (auto* const* integer = std::get_if<int*>(&target)) {
    check(item.quoted ? quoted : to_integer(item.text, **integer), "integer", file, item, index);
  } else if (auto* const* real = std::get_if<double*>(&target)) {
    check(item.quoted ? quoted : to_real(item.text, **real), "real number", file, item, index);
  }
}

// What a statement left unread on its last line: the unused copies of a repeat and the
// text after the scan; nothing after a slash.
std::string left_on_line(const ScanItem& last, const std::vector<std::string>& lines, const Scanner& scanner) {
  if (last.kind == ScanItem::slash) return {};
  std::string rest = last.repeat > 0 ? std::to_string(last.repeat) + "*" + last.text + " " : std::string();
  const std::string& line = lines[scanner.line()];
  return rest + line.substr(std::min(scanner.column(), line.size()));
}

}  // namespace

FreeFormReader::FreeFormReader(std::string file_name, std::optional<std::string> content)
    : file_name_(std::move(file_name)), content_(std::move(content)) {
  if (content_) lines_ = split_lines(*content_);
}

FreeFormReader FreeFormReader::open(const std::filesystem::path& path, std::string file_name) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return FreeFormReader(std::move(file_name), std::nullopt);
  std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return FreeFormReader(std::move(file_name), std::move(content));
}

// One read statement: from the start of the next line, over as many lines as the
// variables need; the rest of the last line is skipped. A slash ends the
// statement early, null values leave their variables unchanged.
void FreeFormReader::read(std::span<const Target> targets) {
  if (!content_) throw InputError(file_name_ + ": the file does not exist");
  if (next_line_ >= lines_.size()) end_of_file(file_name_, lines_.size(), 0, targets.size());
  Scanner scanner(lines_, next_line_);
  ScanItem item{.kind = ScanItem::null, .repeat = 0};
  Statement statement;
  for (std::size_t k = 0; k < targets.size(); ++k) {
    if (item.repeat == 0) {
      item = scanner.next();
      if (k == 0) statement.first_line = static_cast<int>(item.line) + 1;
      if (item.kind == ScanItem::slash) break;
      if (item.kind == ScanItem::end_of_file) end_of_file(file_name_, lines_.size(), k, targets.size());
      if (item.kind == ScanItem::bad_repeat) bad_value(file_name_, item, k, "has a bad repeat count");
    }
    --item.repeat;
    if (item.kind == ScanItem::value) store(targets[k], item, k, file_name_);
    statement.texts.push_back(item.kind == ScanItem::value ? item.text : std::string());
  }
  last_line_ = static_cast<int>(scanner.line()) + 1;
  next_line_ = scanner.line() + 1;
  statement.last_line = last_line_;
  if (statement.first_line == 0) statement.first_line = last_line_;
  statement.rest = left_on_line(item, lines_, scanner);
  statements_.push_back(std::move(statement));
}

int FreeFormReader::next_text_line() const {
  for (std::size_t i = next_line_; i < lines_.size(); ++i)
    if (lines_[i].find_first_not_of(" \t") != std::string::npos) return static_cast<int>(i) + 1;
  return 0;
}

void FreeFormReader::rewind() {
  next_line_ = 0;
  last_line_ = 0;
  statements_.clear();
}

void FreeFormReader::fail(const std::string& what) const {
  if (last_line_ == 0) throw InputError(file_name_ + ": " + what);
  throw InputError(file_name_ + ", line " + std::to_string(last_line_) + ": " + what);
}

}  // namespace radecp::records
