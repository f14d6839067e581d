#pragma once
// Cases built in memory and a pass-through region model for the circuit tests.

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "driver/circuit.hpp"
#include "input/case.hpp"
#include "records/outputs.hpp"
#include "support/small_case.hpp"

namespace radecp::testing {

// The six output streams of a run, held in memory.
struct Streams {
  std::ostringstream regall1, outputf, regall3, regall2, console, diagnostics;
  Outputs out{regall1, outputf, regall3, regall2, console, diagnostics};
};

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline input::Connection link(int from, int to, double rrmix, int lndn = 0, int gndn = 0) {
  input::Connection k;
  k.PNDN = from;
  k.NDN = to;
  k.RRMIX = rrmix;
  k.rrmix_abs = rrmix < 0 ? -rrmix : rrmix;
  k.LNDN = lndn;
  k.GNDN = gndn;
  return k;
}

// Species H2, O2, H2O2, H2O, OH (positions 0 .. 4) unless told otherwise; region r has
// the water density densities[r], the residence time r + 1 s and VAL(11), VAL(12) of
// 11 * (r + 1) and 12 * (r + 1). Region 1 starts with H2 3e-6, O2 2e-6 and H2O2 1e-6 mol/L.
inline input::Case make_case(std::vector<double> densities, std::vector<input::Connection> links,
                             std::vector<std::string_view> species = {"H2", "O2", "H2O2", "H2O", "OH"}) {
  input::Case c = species_case(species);
  const int n = c.species_count;
  c.chemistry.h2_conc = 3e-6;
  c.chemistry.o2_conc = 2e-6;
  c.chemistry.h2o2_conc = 1e-6;
  c.chemistry.injected_h2_conc = 5e-7;
  for (std::size_t r = 0; r < densities.size(); ++r) {
    input::Region& region = c.files.regions.emplace_back();
    region.RT = static_cast<double>(r + 1);
    region.TEM = 558.0;
    region.VAL[1] = 558.0;
    region.VAL[11] = 11.0 * static_cast<double>(r + 1);
    region.VAL[12] = 12.0 * static_cast<double>(r + 1);
    c.water_density.push_back(densities[r]);
    c.water_molarity.push_back(densities[r] / 18 * 1000);
    c.ion_product.push_back(1e-12);
    std::vector<double>& initial = c.initial_conc.emplace_back(n + 2, 0.0);
    for (int j = 0; j < n; ++j) {
      const Name name = c.species_names[j];
      if (name == Name::of("H2O")) initial[j] = c.water_molarity[r];
      if (r != 0) continue;
      if (name == Name::of("H2")) initial[j] = c.chemistry.h2_conc;
      if (name == Name::of("O2")) initial[j] = c.chemistry.o2_conc;
      if (name == Name::of("H2O2")) initial[j] = c.chemistry.h2o2_conc;
    }
    c.fk.emplace_back();
    c.rk.emplace_back();
  }
  c.files.connections = std::move(links);
  return c;
}

// The region passes its inlet through unchanged and takes its residence time.
inline void pass_through(const input::Case&, const chemistry::Mechanism&, const integrator::RegionSetup& region,
                         const integrator::PassageInfo&, chemistry::GasRel&, std::span<double>, double& circuit_time,
                         integrator::Workspace&, integrator::DataSt& datast, Outputs&) {
  datast = integrator::DataSt{};
  datast.region_index = region.region_index;
  datast.region_time = region.residence_time;
  circuit_time += region.residence_time;
}

inline driver::RegionModel pass_through_model(double ecp = 0.0) {
  driver::RegionModel model;
  model.integrate = pass_through;
  model.potential = [ecp](auto&&...) { return ecp; };
  return model;
}

}  // namespace radecp::testing
