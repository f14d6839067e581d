#pragma once
// Reference pH of a region and the solubility of the dissolving species.

#include <array>
#include <ostream>
#include <span>

#include "input/case.hpp"

namespace radecp::ecp {

// What the reference pH is formed from.
struct PhConditions {
  double target_conc = 0;         // concentration of the pH calculation target, mol/L
  double target_pconc = 0;        // -log10(target_conc); only written
  double region_temperature = 0;  // K
  double region_ion_product = 0;  // ion product of water at the region temperature
  double ion_product_293 = 0;     // ion product of water at 293 K
};

struct Solubility {
  double base_excess = 0;
  double ref_h_conc = 0;
  double ref_ph = 0;
  int ph_band = 0;    // 0, 4 or 8: the first fit coefficient of the band
  int lower_row = 0;  // rows of the table (0-based; -2 and -1 for an empty table)
  int upper_row = 0;
  std::array<double, 4> lower_coefficients{};  // A, B, C, D of lower_row, as used
  std::array<double, 4> upper_coefficients{};
  double log_solubility_lower = 0;
  double log_solubility_upper = 0;
  double solubility = 0;
};

// The pH band of a reference pH: 0 at or above 8.5, 4 from 6.5 to below 8.5, 8 below 6.5.
int ph_band(double ref_ph);

// The two rows of the table whose fits are interpolated at the temperature.
std::array<int, 2> solubility_rows(std::span<const input::SolubilityRow> rows, double temperature);

Solubility solubility(const PhConditions& ph, std::span<const input::SolubilityRow> rows);

// The six records of the reference pH and the solubility.
void write_solubility(std::ostream& os, const PhConditions& ph, const Solubility& result);

}  // namespace radecp::ecp
