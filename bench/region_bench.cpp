// Integration of one region of the example decks: the start-up phase and the
// sixth-order integrator over the region's residence time, from the feed state.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "chemistry/gas.hpp"
#include "chemistry/mechanism.hpp"
#include "input/reader.hpp"
#include "input/title.hpp"
#include "integrator/vorn.hpp"

namespace {

using namespace radecp;

// Discards everything written to it.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int ch) override { return ch; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

struct DeckRegion {
  input::Case data;
  chemistry::Mechanism mechanism;
  int region;  // 0-based
};

DeckRegion load(const std::string& deck, int region) {
  static NullBuffer buffer;
  static std::ostream sink(&buffer);
  Outputs out{sink, sink, sink, sink, sink, sink};
  const std::filesystem::path folder = std::filesystem::path(RADECP_EXAMPLES_DIR) / deck;
  auto title_reader = records::FreeFormReader::open(folder / "TITLE-INPUT.txt", "TITLE-INPUT.txt");
  const input::TitleFile title = input::read_title(title_reader, out);
  input::InputFiles files = input::InputFiles::open(folder);
  input::Case data = input::read_case(files, title.cases.front(), out);
  chemistry::Mechanism mechanism = chemistry::build_mechanism(data);
  return {std::move(data), std::move(mechanism), region};
}

int find(const input::Case& data, const char* name) {
  for (int i = 0; i < data.species_count; ++i)
    if (data.species_names[static_cast<std::size_t>(i)] == Name::of(name)) return i;
  return -1;
}

void integrate_region(benchmark::State& state, const std::string& deck, int region) {
  const DeckRegion d = load(deck, region);
  static NullBuffer buffer;
  static std::ostream sink(&buffer);
  Outputs out{sink, sink, sink, sink, sink, sink};
  const input::Case& data = d.data;
  const auto n = static_cast<std::size_t>(data.species_count);
  const input::Region& conditions = data.files.regions[static_cast<std::size_t>(region)];
  integrator::RegionSetup setup;
  setup.region_index = region + 1;
  setup.gamma_rate = (1e-6f * conditions.QG3) / 9.632f;
  setup.neutron_rate = (1e-6f * conditions.QN3) / 9.632f;
  setup.alpha_rate = (1e-6f * conditions.QA3) / 9.632f;
  setup.residence_time = conditions.RT;
  setup.region_water_conc = data.water_molarity[static_cast<std::size_t>(region)];
  setup.density_ratio = data.water_density[static_cast<std::size_t>(region)] / data.water_density[0];
  setup.fk = data.fk[static_cast<std::size_t>(region)];
  setup.rk = data.rk[static_cast<std::size_t>(region)];
  std::vector<double> inlet(data.initial_conc[0]);
  inlet.resize(n + 6, 0.0);
  const int water = find(data, "H2O");
  if (water >= 0) inlet[static_cast<std::size_t>(water)] = setup.region_water_conc;

  integrator::Workspace work(data.species_count);
  int steps = 0;
  for (auto _ : state) {
    std::vector<double> conc = inlet;
    chemistry::GasRel gas;
    gas.h2_index = find(data, "H2");
    gas.o2_index = find(data, "O2");
    chemistry::init_gas_liquid(conditions.VAL, data.species_count, conc, gas);
    double circuit_time = 0;
    integrator::DataSt datast;
    integrator::vorn(data, d.mechanism, setup, {1, 1, 2}, gas, conc, circuit_time, work, datast, out);
    steps = datast.step_count;
    benchmark::DoNotOptimize(conc.data());
  }
  state.counters["steps"] = steps;
}

// BWR core middle (0.30 s, void 0.40) and recirculation loop (4 s); PWR lower core half (0.4 s).
BENCHMARK_CAPTURE(integrate_region, bwr_core_middle, std::string("bwr"), 7)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(integrate_region, bwr_recirculation, std::string("bwr"), 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(integrate_region, pwr_lower_core, std::string("pwr"), 8)->Unit(benchmark::kMillisecond);

}  // namespace
