#pragma once
// A result sink that hands every report to a first sink and then, when there is one, to a
// second.

#include "model/sink.hpp"

namespace radecp::driver {

class ResultTee final : public model::ResultSink {
 public:
  ResultTee(model::ResultSink& first, model::ResultSink* second) : first_(first), second_(second) {}

  void case_start(const model::Case& c, int number) override {
    first_.case_start(c, number);
    if (second_) second_->case_start(c, number);
  }
  void passage_start(const model::PassageInfo& p) override {
    first_.passage_start(p);
    if (second_) second_->passage_start(p);
  }
  void region_start(const model::PassageInfo& p, int region) override {
    first_.region_start(p, region);
    if (second_) second_->region_start(p, region);
  }
  void region_outlet(const model::PassageInfo& p, const model::DataSt& d, std::span<const double> state) override {
    first_.region_outlet(p, d, state);
    if (second_) second_->region_outlet(p, d, state);
  }
  void region_potential(const model::PassageInfo& p, const model::DataSt& d, const model::Potential& e) override {
    first_.region_potential(p, d, e);
    if (second_) second_->region_potential(p, d, e);
  }
  void region_result(const model::PassageInfo& p, const model::DataSt& d, std::span<const double> state,
                     double ecp) override {
    first_.region_result(p, d, state, ecp);
    if (second_) second_->region_result(p, d, state, ecp);
  }
  void convergence(const model::PassageInfo& p, const model::Convergence& c) override {
    first_.convergence(p, c);
    if (second_) second_->convergence(p, c);
  }
  void case_end(const model::PassageInfo& p, model::CaseEnd end) override {
    first_.case_end(p, end);
    if (second_) second_->case_end(p, end);
  }

 private:
  model::ResultSink& first_;
  model::ResultSink* second_;
};

}  // namespace radecp::driver
