#pragma once
// A result sink that hands every report to several sinks, in the order they were added.

#include <vector>

#include "model/sink.hpp"

namespace radecp::driver {

class ResultFanout final : public model::ResultSink {
 public:
  explicit ResultFanout(std::vector<model::ResultSink*> sinks) : sinks_(std::move(sinks)) {}

  void case_start(const model::Case& data, int case_number) override {
    for (auto* s : sinks_) s->case_start(data, case_number);
  }
  void passage_start(const model::PassageInfo& passage) override {
    for (auto* s : sinks_) s->passage_start(passage);
  }
  void region_start(const model::PassageInfo& passage, int region_number) override {
    for (auto* s : sinks_) s->region_start(passage, region_number);
  }
  void region_outlet(const model::PassageInfo& passage, const model::DataSt& datast,
                     std::span<const double> state) override {
    for (auto* s : sinks_) s->region_outlet(passage, datast, state);
  }
  void region_potential(const model::PassageInfo& passage, const model::DataSt& datast,
                        const model::Potential& potential) override {
    for (auto* s : sinks_) s->region_potential(passage, datast, potential);
  }
  void region_result(const model::PassageInfo& passage, const model::DataSt& datast, std::span<const double> state,
                     double ecp) override {
    for (auto* s : sinks_) s->region_result(passage, datast, state, ecp);
  }
  void convergence(const model::PassageInfo& passage, const model::Convergence& closure) override {
    for (auto* s : sinks_) s->convergence(passage, closure);
  }
  void case_end(const model::PassageInfo& passage, model::CaseEnd end) override {
    for (auto* s : sinks_) s->case_end(passage, end);
  }

 private:
  std::vector<model::ResultSink*> sinks_;
};

}  // namespace radecp::driver
