#pragma once
// GVALUE.txt: the radiation chemical yields, and their mapping onto the species.

#include <ostream>
#include <span>
#include <vector>

#include "input/overrides.hpp"
#include "model/case.hpp"
#include "records/freeform.hpp"

namespace radecp::input {

// Reads the line count and one line per read, echoing each to outputf as the settings
// leave it.
std::vector<model::GValueLine> read_gvalues(records::FreeFormReader& reader, std::ostream& outputf,
                                            const Overrides& overrides = {});

struct GValueTables {
  std::vector<double> gamma, neutron, alpha;  // one entry per species
};

// The yields of each species: those of the last line naming it, 0 without one.
GValueTables map_gvalues(std::span<const model::GValueLine> lines, std::span<const Name> species_names);

}  // namespace radecp::input
