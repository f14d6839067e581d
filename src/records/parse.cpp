// Parser of layout strings: "(i4, ',', 1pe13.6, 99(1pe13.6, ','))" and the like.
// Blanks outside quoted literals carry no meaning; commas between elements are optional.

#include <cctype>
#include <stdexcept>
#include <string>

#include "records/program.hpp"

namespace radecp::records {
namespace {

constexpr int max_count = 9999;  // repeat counts and field widths
constexpr int max_digits = 40;   // fraction digits of E; bounds the renderer's work buffer

// The layout with the blanks outside quoted literals removed.
std::string without_blanks(std::string_view text) {
  std::string out;
  char quote = 0;
  for (char c : text) {
    if (quote == 0 && (c == ' ' || c == '\t')) continue;
    if (c == '\'' || c == '"') {
      if (quote == 0)
        quote = c;
      else if (c == quote)
        quote = 0;  // a doubled quote closes and reopens: same effect
    }
    out.push_back(c);
  }
  return out;
}

class Parser {
 public:
  explicit Parser(std::string_view original) : original_(original), text_(without_blanks(original)) {}

  Layout::Program run() {
    expect('(');
    list(0);
    if (pos_ != text_.size()) fail("text after the closing parenthesis");
    finish();
    return std::move(program_);
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw std::invalid_argument("layout \"" + std::string(original_) + "\": " + what);
  }

  bool at_end() const { return pos_ >= text_.size(); }
  char peek() const { return at_end() ? '\0' : text_[pos_]; }
  char peek_upper() const { return static_cast<char>(std::toupper(static_cast<unsigned char>(peek()))); }

  void expect(char c) {
    if (peek() != c) fail(std::string("expected '") + c + "'");
    ++pos_;
  }

  // An unsigned number, or -1 when none stands at the current position.
  int number() {
    if (!std::isdigit(static_cast<unsigned char>(peek()))) return -1;
    long value = 0;
    while (std::isdigit(static_cast<unsigned char>(peek()))) {
      value = value * 10 + (text_[pos_++] - '0');
      if (value > max_count) fail("number too large");
    }
    return static_cast<int>(value);
  }

  int required_number(const char* what) {
    const int n = number();
    if (n < 0) fail(std::string("missing ") + what);
    return n;
  }

  // The elements up to and including the closing parenthesis of the list.
  void list(int depth) {
    for (;;) {
      while (peek() == ',') ++pos_;
      if (at_end()) fail("missing closing parenthesis");
      if (peek() == ')') {
        ++pos_;
        return;
      }
      element(depth);
    }
  }

  void element(int depth) {
    if (peek() == '\'' || peek() == '"') {
      add_literal(quoted());
      return;
    }
    const int count = number();
    if (count == 0) fail("a count must be at least 1");
    const int repeat = count < 0 ? 1 : count;
    const char letter = peek_upper();
    if (letter == '(') {
      group(depth, repeat);
      return;
    }
    ++pos_;
    switch (letter) {
      case 'X':
        add_literal(std::string(static_cast<std::size_t>(repeat), ' '));
        break;
      case 'P':
        scale(count);
        break;
      case 'I':
        add_data(Op::integer, repeat, field_width(), 0);
        break;
      case 'E':
        real(repeat);
        break;
      case 'A':
        add_data(Op::chars, repeat, number(), 0);
        break;
      default:
        fail(std::string("unknown element at '") + (at_end() ? std::string("end") : text_.substr(pos_ - 1)) + "'");
    }
  }

  std::string quoted() {
    const char quote = text_[pos_++];
    std::string out;
    for (;;) {
      if (at_end()) fail("unterminated literal");
      const char c = text_[pos_++];
      if (c != quote) {
        out.push_back(c);
      } else if (peek() == quote) {
        out.push_back(quote);
        ++pos_;
      } else {
        return out;
      }
    }
  }

  void group(int depth, int repeat) {
    if (depth > 0) fail("groups nest at most one level");
    ++pos_;
    const std::size_t start = program_.items.size();
    program_.items.push_back({.op = Op::group_start, .count = repeat});
    list(depth + 1);
    const std::size_t end = program_.items.size();
    program_.items.push_back({.op = Op::group_end, .partner = start});
    program_.items[start].partner = end;
    program_.reversion = start;
  }

  void scale(int factor) {
    if (factor != 0 && factor != 1) fail("only the scale factors 0P and 1P are supported");
    program_.items.push_back({.op = Op::scale, .count = factor});
  }

  int field_width() {
    const int w = required_number("field width");
    if (w == 0) fail("a field width must be at least 1");
    return w;
  }

  void real(int repeat) {
    const int w = field_width();
    expect('.');
    const int d = required_number("digits after the point");
    if (d < 1 || d > max_digits) fail("the digits of an E element must be from 1 to 40");
    add_data(Op::real, repeat, w, d);
  }

  void add_data(Op op, int repeat, int width, int digits) {
    if (op == Op::chars && width == 0) fail("a field width must be at least 1");
    program_.items.push_back({.op = op, .count = repeat, .width = width, .digits = digits});
  }

  // Neighbouring literals are joined into one item.
  void add_literal(const std::string& text) {
    auto& items = program_.items;
    if (!items.empty() && items.back().op == Op::literal) {
      items.back().text_len += text.size();
    } else {
      items.push_back({.op = Op::literal, .text_pos = program_.texts.size(), .text_len = text.size()});
    }
    program_.texts += text;
  }

  void finish() {
    const auto& items = program_.items;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (!is_data(items[i].op)) continue;
      program_.has_data = true;
      if (i >= program_.reversion) program_.reversion_has_data = true;
    }
  }

  std::string_view original_;
  std::string text_;
  std::size_t pos_ = 0;
  Layout::Program program_;
};

}  // namespace

Layout::Program parse_layout(std::string_view text) { return Parser(text).run(); }

}  // namespace radecp::records
