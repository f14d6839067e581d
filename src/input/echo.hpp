#pragma once
// The value of a just-read variable, as an echo record writes it.

#include <array>
#include <ostream>
#include <type_traits>
#include <variant>

#include "records/freeform.hpp"
#include "records/layout.hpp"

namespace radecp::input {

inline records::Value echo_value(const records::Target& target) {
  return std::visit(
      [](auto* p) -> records::Value {
        using T = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_same_v<T, Name>)
          return p->view();
        else if constexpr (std::is_same_v<T, int>)
          return static_cast<long long>(*p);
        else
          return *p;
      },
      target);
}

// Echoes the variables of one read statement, in their read order, as one record.
template <std::size_t N>
void echo(std::ostream& os, const records::Layout& layout, const std::array<records::Target, N>& read) {
  std::array<records::Value, N> values;
  for (std::size_t i = 0; i < N; ++i) values[i] = echo_value(read[i]);
  records::write(os, layout, values);
}

// Opens the echo of a table file: the record naming the file, then the count read by
// one free-form read, then the column header. Returns the count.
inline int read_table_count(records::FreeFormReader& reader, std::ostream& outputf, const records::Layout& title,
                            const records::Layout& count_record, const records::Layout& header) {
  records::write(outputf, title, {});
  int count = 0;
  reader.read({&count});
  records::write(outputf, count_record, {count});
  records::write(outputf, header, {});
  return count;
}

}  // namespace radecp::input
