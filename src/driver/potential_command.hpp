#pragma once
// `radecp potential ELECTRODES.toml CHEMISTRIES.csv`: the corrosion potential of the steel in
// given water chemistries without radiolysis, through the electrode code of a run
// (ecp/physical_electrodes.hpp), one potential per row. The calibration of electrode parameters
// (radecp-study fit) calls it, so that a fit and a run compute the same potential.
//
// CHEMISTRIES.csv has a header row naming its columns, in any order:
//   temperature_C, O2_ppb, H2O2_ppb, H2_ppb    required
//   pH                                          optional: the pH at temperature (default: pure water)
//   velocity_m_s, diameter_m                    optional: the flow past the steel (defaults below)
//   pressure_MPa                                optional (default: the saturation pressure)
// Blank lines and lines starting with # are skipped.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "driver/options.hpp"
#include "ecp/physical_electrodes.hpp"
#include "electrodes/reader.hpp"

namespace radecp::driver {

// The flow taken where a row gives none, stated in the output: the velocity a region of a deck
// takes, and a typical pipe of a recirculation loop.
inline constexpr double default_diameter = 0.1;  // m

// One row of a chemistries file.
struct Chemistry {
  int line = 0;  // in the file, from 1
  double temperature_c = 0;
  double o2_ppb = 0, h2o2_ppb = 0, h2_ppb = 0;
  std::optional<double> ph;
  std::optional<double> pressure_mpa;
  double velocity = electrodes::default_velocity;  // m/s
  double diameter = default_diameter;              // m
};

// The rows of a chemistries file; file names it in messages. Throws records::InputError
// "<file>, line <n>, column <k> (<name>): <what>" on a malformed, missing, unknown or out-of-range value.
std::vector<Chemistry> parse_chemistries(std::string_view content, const std::string& file);

// The water at the steel of a row: density from IAPWS-IF97 region 1, the pH of pure water from
// the IAPWS R11-07 ion product unless the row gives one, the gases in mol/kg. Throws
// std::domain_error at a state outside the water formulations.
ecp::WaterState water_state(const Chemistry& row);

// Writes line, temperature_C, pH, velocity_m_s, diameter_m (the values taken), eq_H2_V_SHE and
// eq_O2_V_SHE (the equilibrium potentials of the couples whose gas is present) and ecp_V_SHE, one
// row per chemistry, to options.potential_output (a file) or to out.
int potential_command(const RunOptions& options, std::ostream& out);

}  // namespace radecp::driver
