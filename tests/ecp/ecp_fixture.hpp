#pragma once
// Hand-made corrosion-potential set-ups shared by the tests of src/ecp.

#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "model/case.hpp"
#include "records/outputs.hpp"

namespace radecp::ecp::testing {

inline std::vector<Name> names(std::initializer_list<std::string_view> words) {
  std::vector<Name> out;
  for (auto w : words) out.push_back(Name::of(w));
  return out;
}

// The lines of a text, without their line ends.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream is(text);
  for (std::string line; std::getline(is, line);) lines.push_back(line);
  return lines;
}

// Three rows listed from the highest temperature down, with their fit coefficients.
inline std::vector<model::SolubilityRow> three_rows() {
  return {
      {600.0, {0.30397, -8.8, 2, -8.6789, -0.064622, -6.65, 2, -8.3372, 0.49414, -6.4, 2, -8.3073}},
      {573.0, {0.44337, -9.65, 2, -8.6291, -0.075909, -6.8, 2, -7.8658, 0.50318, -6.35, 2, -7.8436}},
      {553.0, {0.44271, -9.95, 2, -8.6424, -0.080456, -6.85, 2, -7.5765, 0.54717, -6.3, 2, -7.5478}},
  };
}

// A one-region case at 565 K whose state holds H+, O2, H2, H2O and OH-; the ECP list
// names a species the state lacks ("Cr") and ends with the dissolving species "Fe".
inline model::Case small_case() {
  model::Case c;
  c.species_count = 5;
  c.species_names = names({"H+", "O2", "H2", "H2O", "OH-"});
  model::Region region;
  region.TEM = 565.0;
  c.files.regions = {region};
  c.ion_product = {5.5e-12};
  c.ion_product_293 = 6.8e-15;
  model::EcpSetup& e = c.files.ecp;
  e.IECPE = names({"O2", "H2", "H+", "Cr", "H2O", "Fe"});
  e.reactions = {
      {1, 0, 3, 0, 1, 0, 4, 0, 1.0e-6, 0.125, 4, -0.18},
      {-2, 0, 3, 5, 1, 0, 2, 2, 1.0e-7, 0.25, 2, -1.379},
      {0, 6, 0, 0, 0, 1, 0, 0, 1.0e-6, 0.25, 2, -0.45},
      {4, 0, 0, 0, 1, 0, 0, 0, 1.0e-11, 0.3, 1, 0.2},
  };
  e.rows = three_rows();
  e.ISOLP = 3;
  e.SOLPHH = 8.5;
  e.SOLPHL = 6.5;
  e.AAH0 = Name::of("H+");
  e.HHOXD1 = 1.0e-4;
  e.HHBND1 = 2.0e-4;
  return c;
}

// The outlet state of the small case: the five species and the six extra entries.
inline std::vector<double> small_state() { return {3.1e-6, 1.2e-6, 8.0e-6, 41.5, 2.0e-6, 0, 0, 0, 0, 41.5, 0}; }

// Output streams captured in memory.
struct CapturedOutputs {
  std::ostringstream regall1, outputf, regall3, regall2, console, diagnostics;
  Outputs out{regall1, outputf, regall3, regall2, console, diagnostics};
};

}  // namespace radecp::ecp::testing
