#pragma once
// RT-INPUT.txt: the conditions of every region, and the two gas-liquid values
// derived from them.

#include <ostream>
#include <vector>

#include "input/overrides.hpp"
#include "model/case.hpp"
#include "records/freeform.hpp"

namespace radecp::input {

// Reads the region count and one region per read, echoing each to outputf as read and
// changed by the settings. A count below 1 stops the case after the two header records.
std::vector<model::Region> read_regions(records::FreeFormReader& reader, std::ostream& outputf,
                                        const Overrides& overrides = {});

// The gas-liquid values of a region: VAL(11) and VAL(12) from the values as read, and
// VAL(7), VAL(8) times 10000 and VAL(9), VAL(10) times 100.
model::GasValues gas_values(const model::Region& region);

}  // namespace radecp::input
