#include "driver/circuit.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <ostream>

#include "records/layout.hpp"

namespace radecp::driver {

namespace {

constexpr double tolerance = 0.001f;  // single-precision literal: 0.0010000000474974513
constexpr double clip_floor = 1e-40;
constexpr double liquid_floor = -1e-9;  // mol/L; below it a liquid concentration has diverged

// What the passages of one case work on besides the run tables.
struct CaseWork {
  CaseWork(const input::Case& data, const SpeciesIndex& species, std::span<const double> loop_inlet)
      : mechanism(chemistry::build_mechanism(data)),
        workspace(data.species_count),
        inlet(loop_inlet.begin(), loop_inlet.end()),
        conc(loop_inlet.size(), 0.0) {
    gas.h2_index = species.h2;
    gas.o2_index = species.o2;
  }
  chemistry::Mechanism mechanism;
  integrator::Workspace workspace;
  chemistry::GasRel gas;
  integrator::DataSt datast;
  std::vector<double> inlet;  // inlet of the next region to be calculated
  std::vector<double> conc;   // state of the region being calculated
  double circuit_time = 0;
};

Triple closure_values(std::span<const double> inlet, const SpeciesIndex& species) {
  return {inlet[species.h2o2], inlet[species.o2], inlet[species.h2]};
}

void write_passage_headers(const CircuitCase& circuit, const input::Title& title, int iteration, Outputs& out) {
  const std::array<std::ostream*, 4> files{&out.regall1, &out.outputf, &out.regall3, &out.regall2};
  for (std::ostream* os : files) write_iteration_header(*os, iteration, circuit.case_number);
  if (iteration != 1) return;
  for (std::ostream* os : files) input::write_summary_header(*os, title);
  write_column_titles(out.outputf, circuit.state_names);
}

void report_divergence(std::ostream& diagnostics, const integrator::PassageInfo& passage, int r) {
  diagnostics << "radecp: case " << passage.case_index << ", iteration " << passage.iteration << ", region " << r + 1
              << ": the integration diverged (non-finite or negative concentrations)\n";
}

// One region of a passage: set-up, integration, records, corrosion potential, outlet
// and the mix that forms the inlet of the next region.
void calculate_region(const CircuitCase& circuit, int r, const integrator::PassageInfo& passage, CaseWork& work,
                      CircuitTables tables, const RegionModel& model, Outputs& out) {
  const input::Case& data = circuit.data;
  write_region_line(out.console, passage.iteration, r + 1, circuit.case_number);
  chemistry::init_gas_liquid(data.files.regions[r].VAL, data.species_count, work.inlet, work.gas);
  const integrator::RegionSetup setup = region_setup(data, r);
  region_start_state(data, circuit.state_names, r, work.inlet, work.conc);

  model.integrate(data, work.mechanism, setup, passage, work.gas, work.conc, work.circuit_time, work.workspace,
                  work.datast, out);
  if (diverged(work.conc, data.species_count)) report_divergence(out.diagnostics, passage, r);

  write_region_result(out.regall2, work.datast, work.conc, 0.0);
  const double ecp = model.potential(data, r, work.conc, tables.ecp_conc, work.datast, passage, out);
  records::write_free(out.console, "checkpoint4");
  write_region_result(out.outputf, work.datast, work.conc, ecp);

  std::ranges::copy(work.conc, tables.c[r].begin());
  mix_inlet(data, r + 1, circuit.species.h2, tables.c, work.inlet);
  clip(work.inlet);
}

}  // namespace

void run_circuit(const CircuitCase& circuit, const input::Title& title, CircuitTables tables, const RegionModel& model,
                 Outputs& out) {
  const input::Case& data = circuit.data;
  const SpeciesIndex& species = circuit.species;
  CaseWork work(data, species, std::span<const double>(tables.c[0]).first(circuit.state_names.size()));
  const std::array<Name, 3> names{circuit.state_names[species.h2o2], circuit.state_names[species.o2],
                                  circuit.state_names[species.h2]};
  Triple before = closure_values(work.inlet, species);

  for (int iteration = 1;; ++iteration) {
    const integrator::PassageInfo passage{circuit.case_number, iteration, circuit.iteration_limit};
    work.circuit_time = 0.0;
    write_passage_headers(circuit, title, iteration, out);
    for (int r = 0; r < data.region_count(); ++r) calculate_region(circuit, r, passage, work, tables, model, out);

    if (!close_loop(data, tables.c, work.inlet)) return;
    clip(work.inlet);
    const Triple after = closure_values(work.inlet, species);
    const Triple error = relative_errors(before, after);
    write_convergence(out.console, names, after, before, error);
    if (converged(error, tolerance) || iteration >= circuit.iteration_limit) return;

    // The closure mix feeds the next passage, with O2 and H2 back at the feed values.
    before = after;
    work.inlet[species.o2] = data.chemistry.o2_conc;
    work.inlet[species.h2] = data.chemistry.h2_conc;
  }
}

integrator::RegionSetup region_setup(const input::Case& data, int r) {
  const input::Region& region = data.files.regions[r];
  constexpr double per_mega = 1e-6f;       // single-precision literal: 9.999999974752427e-07
  constexpr double dose_divisor = 9.632f;  // single-precision literal: 9.631999969482422
  // The grouping is part of the result.
  const auto dose_rate = [](double q) { return (per_mega * q) / dose_divisor; };
  integrator::RegionSetup setup;
  setup.region_index = r + 1;
  setup.gamma_rate = dose_rate(region.QG3);
  setup.neutron_rate = dose_rate(region.QN3);
  setup.alpha_rate = dose_rate(region.QA3);
  setup.residence_time = region.RT;
  setup.region_water_conc = data.water_molarity[r];
  setup.density_ratio = data.water_density[r] / data.water_density[0];
  setup.fk = data.fk[r];
  setup.rk = data.rk[r];
  return setup;
}

void region_start_state(const input::Case& data, std::span<const Name> state_names, int r,
                        std::span<const double> inlet, std::span<double> conc) {
  constexpr Name water = Name::of("H2O");
  for (std::size_t j = 0; j < state_names.size(); ++j) {
    conc[j] = state_names[j] == water ? data.water_molarity[r] : inlet[j];
  }
  // "water" and "steam" come from the last region whatever region is calculated.
  const auto& last = data.files.regions.back().VAL;
  const auto n = static_cast<std::size_t>(data.species_count);
  conc[n + 4] = last[11];
  conc[n + 5] = last[12];
}

void mix_inlet(const input::Case& data, int dst, int h2_index, ConcTable& c, std::span<double> inlet) {
  std::ranges::fill(inlet, 0.0);
  const auto n = static_cast<std::size_t>(data.species_count);
  for (const input::Connection& link : data.files.connections) {
    if (link.NDN != dst + 1) continue;
    std::vector<double>& upstream = c[link.PNDN - 1];
    std::size_t first = 0;
    std::size_t last = inlet.size();
    if (link.RRMIX <= 0.0) {
      if (link.LNDN == 1) {
        last = n;  // dissolved species only
      } else if (link.GNDN == 1) {
        first = n;  // the six extra states only
      } else {
        // Hydrogen injection: stays in the stored outlet for every later reader.
        upstream[h2_index] += data.chemistry.injected_h2_conc;
      }
    }
    // The grouping and the order of the sum are part of the result.
    const double weight = link.rrmix_abs * (data.water_density[dst] / data.water_density[link.PNDN - 1]);
    for (std::size_t j = first; j < last; ++j) inlet[j] = upstream[j] * weight + inlet[j];
  }
}

bool close_loop(const input::Case& data, const ConcTable& c, std::span<double> inlet) {
  std::ranges::fill(inlet, 0.0);
  bool any = false;
  for (const input::Connection& link : data.files.connections) {
    if (link.NDN != 1 || link.PNDN == 0) continue;
    any = true;
    const std::vector<double>& upstream = c[link.PNDN - 1];
    // The grouping and the order of the sum are part of the result.
    const double weight = link.rrmix_abs * (data.water_density[0] / data.water_density[link.PNDN - 1]);
    for (std::size_t j = 0; j < inlet.size(); ++j) inlet[j] = upstream[j] * weight + inlet[j];
  }
  return any;
}

void clip(std::span<double> values) {
  for (double& v : values) {
    if (v <= clip_floor) v = 0.0;
  }
}

Triple relative_errors(const Triple& before, const Triple& after) {
  Triple error{1.0, 1.0, 1.0};
  for (std::size_t q = 0; q < error.size(); ++q) {
    if (before[q] != 0.0) error[q] = std::abs(1.0 - after[q] / before[q]);
  }
  return error;
}

bool converged(const Triple& error, double limit) {
  return std::ranges::all_of(error, [&](double e) { return e <= limit; });
}

bool diverged(std::span<const double> state, int species_count) {
  const auto liquid = state.first(static_cast<std::size_t>(species_count));
  return std::ranges::any_of(state, [](double v) { return !std::isfinite(v); }) ||
         std::ranges::any_of(liquid, [](double v) { return v < liquid_floor; });
}

}  // namespace radecp::driver
