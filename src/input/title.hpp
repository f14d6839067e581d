#pragma once
// TITLE-INPUT.txt: title, case count, iteration limit and the case table.

#include <array>
#include <ostream>
#include <vector>

#include "input/overrides.hpp"
#include "model/case.hpp"
#include "records/freeform.hpp"
#include "records/name.hpp"
#include "records/outputs.hpp"

namespace radecp::input {

using Title = std::array<Name, 12>;

struct TitleFile {
  Title title;
  int case_count = 0;
  int iitermax = 0;         // as read
  int iteration_limit = 0;  // iitermax, or 10 when iitermax is 0
  std::vector<model::CaseValues> cases;
};

// Reads the whole file, writing the summary header to the four output files after the
// title, the "Case: " record after the counts and one record per case to OUTPUTF.DAT,
// with the case values as the settings leave them.
TitleFile read_title(records::FreeFormReader& reader, Outputs& out, const Overrides& overrides = {});

// " Summary of the INPUT data " followed by the 12 title words.
void write_summary_header(std::ostream& os, const Title& title);

}  // namespace radecp::input
