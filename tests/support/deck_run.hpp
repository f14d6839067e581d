#pragma once
// Every case of an example deck run in memory through the circuit, as a run does it, with
// the region integrator given; the last passage of each case is kept in full precision.

#include <sstream>
#include <string>
#include <vector>

#include "chemistry/problem.hpp"
#include "driver/run_case.hpp"
#include "ecp/ecpcal.hpp"
#include "input/reader.hpp"
#include "input/title.hpp"
#include "model/sink.hpp"

namespace radecp::testing {

struct DeckRun {
  struct Region {
    std::vector<double> state;  // the outlet
    double ecp = 0;
  };
  struct Case {
    model::Case data;
    int passages = 0;
    model::CaseEnd end = model::CaseEnd::converged;
    std::vector<Region> last;  // the regions of the last passage
  };
  std::vector<Case> cases;
  std::string diagnostics;
};

namespace detail {
struct Capture final : model::ResultSink {
  DeckRun::Case* current = nullptr;
  void passage_start(const model::PassageInfo& p) override {
    current->passages = p.iteration;
    current->last.clear();
  }
  void region_result(const model::PassageInfo&, const model::DataSt&, std::span<const double> state,
                     double ecp) override {
    current->last.push_back({{state.begin(), state.end()}, ecp});
  }
  void case_end(const model::PassageInfo&, model::CaseEnd end) override { current->end = end; }
};
}  // namespace detail

inline DeckRun run_deck(const std::string& deck, chemistry::RegionIntegrator& integrator) {
  const std::filesystem::path folder = std::filesystem::path(RADECP_EXAMPLES_DIR) / deck;
  std::ostringstream discard, diagnostics;
  Outputs out{discard, discard, discard, discard, discard, diagnostics};
  auto title_reader = records::FreeFormReader::open(folder / "TITLE-INPUT.txt", "TITLE-INPUT.txt");
  const input::TitleFile title = input::read_title(title_reader, out);
  input::InputFiles files = input::InputFiles::open(folder);
  detail::Capture capture;
  model::TraceSink no_trace;
  const driver::CircuitServices services{integrator, ecp::ecpcal, capture, no_trace, diagnostics};
  driver::RunState state;
  DeckRun run;
  run.cases.reserve(title.cases.size());
  for (const model::CaseValues& values : title.cases) {
    DeckRun::Case& c = run.cases.emplace_back();
    c.data = input::read_case(files, values, out);
    capture.current = &c;
    driver::run_case(c.data, static_cast<int>(run.cases.size()), title.iteration_limit, state, services);
  }
  run.diagnostics = diagnostics.str();
  return run;
}

}  // namespace radecp::testing
