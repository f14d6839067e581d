#pragma once
// The parsed form of a layout string: a flat list of items that the renderer
// walks from left to right. A group is bracketed by a group_start and a
// group_end item that point at each other.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/layout.hpp"

namespace radecp::records {

enum class Op : std::uint8_t {
  literal,      // text of the layout (quoted literals and blanks), written as met
  scale,        // kP: scale factor k for the E elements that follow
  group_start,  // start of a group repeated `count` times
  group_end,    // end of the group that starts at `partner`
  integer,      // Iw, `count` times
  real,         // Ew.d, `count` times
  chars,        // A or Aw (width < 0 for A alone), `count` times
};

struct Item {
  Op op = Op::literal;
  int count = 1;             // repeat count, or the factor of a scale item
  int width = 0;             // field width of I, E and Aw
  int digits = 0;            // fraction digits of E
  std::size_t text_pos = 0;  // literal: position of its text in Program::texts
  std::size_t text_len = 0;
  std::size_t partner = 0;  // group_start <-> group_end
};

struct Layout::Program {
  std::vector<Item> items;
  std::string texts;                // the text of every literal, one after the other
  std::size_t reversion = 0;        // where the scan resumes when values remain at the end
  bool has_data = false;            // any I, E or A element at all
  bool reversion_has_data = false;  // any I, E or A element from `reversion` on
};

// Throws std::invalid_argument when the text is not a layout of the supported notation.
Layout::Program parse_layout(std::string_view text);

inline bool is_data(Op op) { return op == Op::integer || op == Op::real || op == Op::chars; }

}  // namespace radecp::records
