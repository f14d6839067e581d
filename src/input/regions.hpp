#pragma once
// RT-INPUT.txt: the conditions of every region, and the two gas-liquid values
// derived from them.

#include <ostream>
#include <vector>

#include "input/case.hpp"
#include "records/freeform.hpp"

namespace radecp::input {

// Reads the region count and one region per read, echoing each to outputf as read.
// A count below 1 stops the case after the two header records.
std::vector<Region> read_regions(records::FreeFormReader& reader, std::ostream& outputf);

// Computes VAL(11) and VAL(12) of every region from the values as read, then rescales
// VAL(7), VAL(8) by 10000 and VAL(9), VAL(10) by 100. Apply once to freshly read regions.
void derive_gas_values(std::vector<Region>& regions);

}  // namespace radecp::input
