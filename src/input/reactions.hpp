#pragma once
// REACTIONk-A.txt: the reaction set.

#include <ostream>
#include <vector>

#include "input/overrides.hpp"
#include "model/case.hpp"
#include "records/freeform.hpp"

namespace radecp::input {

// Reads the reaction count and the 36 values of each reaction, echoing each to outputf as
// the settings leave it.
std::vector<model::Reaction> read_reactions(records::FreeFormReader& reader, std::ostream& outputf,
                                            const Overrides& overrides = {});

}  // namespace radecp::input
