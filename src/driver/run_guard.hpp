#pragma once
// What stops a run between two regions: an interruption by SIGINT or SIGTERM, noticed at
// the end of a region, where every output file ends at a record boundary.

#include <functional>

#include "model/sink.hpp"

namespace radecp::driver {

// Installs the handlers of SIGINT and SIGTERM. The first signal only sets a flag that the
// run reads at the end of each region; a second one ends the program at once.
void catch_interruptions();

// The number of the first signal received since catch_interruptions(), or 0.
int interruption_signal();

// Where a run was interrupted.
struct Interrupted {
  int signal = 0;
  int case_number = 0, passage = 0, region = 0;
};

// Passes every report on to the inner sink and, after the result of a region (its last
// record), calls region_end.
class RegionEnds final : public model::ResultSink {
 public:
  using Callback = std::function<void(const model::PassageInfo&, int region_number)>;
  RegionEnds(model::ResultSink& inner, Callback region_end) : inner_(inner), region_end_(std::move(region_end)) {}

  void case_start(const model::Case& data, int case_number) override { inner_.case_start(data, case_number); }
  void passage_start(const model::PassageInfo& passage) override { inner_.passage_start(passage); }
  void region_start(const model::PassageInfo& passage, int region) override { inner_.region_start(passage, region); }
  void region_outlet(const model::PassageInfo& passage, const model::DataSt& datast,
                     std::span<const double> state) override {
    inner_.region_outlet(passage, datast, state);
  }
  void region_potential(const model::PassageInfo& passage, const model::DataSt& datast,
                        const model::Potential& potential) override {
    inner_.region_potential(passage, datast, potential);
  }
  void region_result(const model::PassageInfo& passage, const model::DataSt& datast, std::span<const double> state,
                     double ecp) override {
    inner_.region_result(passage, datast, state, ecp);
    region_end_(passage, datast.region_index);
  }
  void convergence(const model::PassageInfo& passage, const model::Convergence& closure) override {
    inner_.convergence(passage, closure);
  }
  void case_end(const model::PassageInfo& passage, model::CaseEnd end) override { inner_.case_end(passage, end); }

 private:
  model::ResultSink& inner_;
  Callback region_end_;
};

}  // namespace radecp::driver
