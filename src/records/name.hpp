#pragma once
// A name of the system: a character field of 5 positions, blank-padded.
// Two names are equal when all 5 positions are equal (case-sensitive).

#include <array>
#include <string_view>

namespace radecp {

struct Name {
  static constexpr std::size_t width = 5;
  std::array<char, width> chars{' ', ' ', ' ', ' ', ' '};

  // Cut to the first 5 characters or filled up with blanks.
  static constexpr Name of(std::string_view text) {
    Name n;
    for (std::size_t i = 0; i < width && i < text.size(); ++i) n.chars[i] = text[i];
    return n;
  }
  constexpr std::string_view view() const { return {chars.data(), width}; }
  // The name without its trailing blanks.
  constexpr std::string_view trimmed() const {
    const std::string_view v = view();
    return v.substr(0, v.find_last_not_of(' ') + 1);
  }
  friend constexpr bool operator==(const Name&, const Name&) = default;
};

}  // namespace radecp
