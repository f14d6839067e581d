#pragma once
// Cases of the example decks in examples/, read as a run reads them.

#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>

#include "input/reader.hpp"
#include "input/title.hpp"
#include "model/case.hpp"

namespace radecp::testing {

// Case number case_number (1-based) of the example deck of that name.
inline model::Case example_case(const std::string& deck, int case_number = 1) {
  const std::filesystem::path folder = std::filesystem::path(RADECP_EXAMPLES_DIR) / deck;
  std::ostringstream discard;
  Outputs out{discard, discard, discard, discard, discard, discard};
  auto title_reader = records::FreeFormReader::open(folder / "TITLE-INPUT.txt", "TITLE-INPUT.txt");
  const input::TitleFile title = input::read_title(title_reader, out);
  input::InputFiles files = input::InputFiles::open(folder);
  return input::read_case(files, title.cases.at(static_cast<std::size_t>(case_number - 1)), out);
}

}  // namespace radecp::testing
