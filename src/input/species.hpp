#pragma once
// The species list formed from the reaction set, and the initial concentrations.

#include <span>
#include <vector>

#include "model/case.hpp"

namespace radecp::input {

// Names and element counts. names has one entry per species; h, o and charge have two
// more: hydrogen (2, 0, 0) and oxygen (0, 2, 0) of the gas phase.
struct SpeciesList {
  std::vector<Name> names;
  std::vector<int> h, o, charge;
};

// Every distinct reactant and product name except "NONE": the reactant side first
// (column F1 over all reactions, then F2, then F3), then the product names not yet
// listed (R1, R2, R3 likewise). A species keeps the element counts of its first place.
SpeciesList species_list(std::span<const model::Reaction> reactions);

// The starting state of a region, one entry per species and the two gas-phase entries
// (always 0). Every region holds water; with_case_chemistry adds the case's dissolved
// species (region 1).
std::vector<double> initial_concentrations(std::span<const Name> names, double water, bool with_case_chemistry,
                                           const model::CaseChemistry& chemistry);

}  // namespace radecp::input
