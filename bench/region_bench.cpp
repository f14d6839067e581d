// Integration of one region of the example decks: the start-up phase and the
// sixth-order integrator over the region's residence time, from the feed state.

#include <benchmark/benchmark.h>

#include "deck_fixture.hpp"

namespace {

void integrate_region(benchmark::State& state, const std::string& deck, int region) {
  const radecp::bench::DeckRegion d(deck, region);
  radecp::integrator::Workspace work(d.data.species_count);
  std::vector<double> conc;
  int steps = 0;
  for (auto _ : state) {
    steps = d.integrate(conc, work).summary.step_count;
    benchmark::DoNotOptimize(conc.data());
  }
  state.counters["steps"] = steps;
}

// BWR core middle (0.30 s, void 0.40) and recirculation loop (4 s); PWR lower core half (0.4 s).
BENCHMARK_CAPTURE(integrate_region, bwr_core_middle, std::string("bwr"), 7)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(integrate_region, bwr_recirculation, std::string("bwr"), 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(integrate_region, pwr_lower_core, std::string("pwr"), 8)->Unit(benchmark::kMillisecond);

}  // namespace
