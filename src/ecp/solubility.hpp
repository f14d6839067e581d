#pragma once
// Reference pH of a region and the solubility of the dissolving species.

#include <array>
#include <ostream>
#include <span>

#include "model/case.hpp"
#include "model/potential.hpp"

namespace radecp::ecp {

using model::PhConditions;
using model::Solubility;

// The pH band of a reference pH: 0 at or above 8.5, 4 from 6.5 to below 8.5, 8 below 6.5.
int ph_band(double ref_ph);

// The two rows of the table whose fits are interpolated at the temperature.
std::array<int, 2> solubility_rows(std::span<const model::SolubilityRow> rows, double temperature);

Solubility solubility(const PhConditions& ph, std::span<const model::SolubilityRow> rows);

// The six records of the reference pH and the solubility.
void write_solubility(std::ostream& os, const PhConditions& ph, const Solubility& result);

}  // namespace radecp::ecp
