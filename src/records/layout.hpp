#pragma once
// Formatted records written under the control of a layout string such as
// "(i4, ',', 1pe13.6, ',', I10, ',', I10, ',', 99(1pe13.6, ','))".
// A layout is parsed once; rendering never allocates beyond the growth of the
// caller's output buffer.

#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace radecp::records {

// One value of a record: an integer (I), a real (E) or a character value (A).
using Value = std::variant<long long, double, std::string_view>;

class Layout {
 public:
  // Throws std::invalid_argument when the text is not a layout of the supported notation.
  explicit Layout(std::string_view text);
  ~Layout();
  Layout(Layout&&) noexcept;
  Layout& operator=(Layout&&) noexcept;

  // Renders one write statement: appends its line or lines, each ended by '\n', to out.
  void render(std::span<const Value> values, std::string& out) const;

  struct Program;  // the parsed layout

 private:
  std::unique_ptr<Program> program_;
};

// Writes one record (one write statement) to os.
void write(std::ostream& os, const Layout& layout, std::span<const Value> values);
void write(std::ostream& os, const Layout& layout, std::initializer_list<Value> values);

// Free-form write of one character value: one blank, then the text, then the end of line.
void write_free(std::ostream& os, std::string_view text);

}  // namespace radecp::records
