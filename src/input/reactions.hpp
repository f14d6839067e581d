#pragma once
// REACTIONk-A.txt: the reaction set.

#include <ostream>
#include <vector>

#include "model/case.hpp"
#include "records/freeform.hpp"

namespace radecp::input {

// Reads the reaction count and the 36 values of each reaction, echoing each to outputf.
std::vector<model::Reaction> read_reactions(records::FreeFormReader& reader, std::ostream& outputf);

}  // namespace radecp::input
