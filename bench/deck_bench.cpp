// A whole run of the BWR example deck, every case, in a scratch folder.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <ostream>
#include <sstream>

#include "driver/run.hpp"

namespace {

namespace fs = std::filesystem;

void whole_bwr_deck(benchmark::State& state) {
  const fs::path deck = fs::path(RADECP_EXAMPLES_DIR) / "bwr";
  const fs::path folder = fs::temp_directory_path() / "radecp-deck-bench";
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(deck))
    if (entry.path().extension() == ".txt") fs::copy_file(entry.path(), folder / entry.path().filename());
  for (auto _ : state) {
    std::ostringstream console, diagnostics;
    const int status = radecp::driver::run({folder}, console, diagnostics);
    if (status != 0) state.SkipWithError("the run failed");
  }
  fs::remove_all(folder);
}

BENCHMARK(whole_bwr_deck)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
