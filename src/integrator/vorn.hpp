#pragma once
// The fixed-step scheme: a start-up phase, then the sixth-order backward-differentiation
// integrator over the residence time.

#include <optional>
#include <span>

#include "chemistry/problem.hpp"
#include "integrator/workspace.hpp"

namespace radecp::integrator {

// Integrates the region from problem.start into end, using work sized for the case.
chemistry::RegionOutcome vorn(const chemistry::RegionProblem& problem, std::span<double> end, Workspace& work);

class FixedStepIntegrator final : public chemistry::RegionIntegrator {
 public:
  void start_case(const model::Case& case_data, const chemistry::Mechanism& mechanism) override;
  chemistry::RegionOutcome integrate(const chemistry::RegionProblem& problem, std::span<double> end) override;

 private:
  std::optional<Workspace> work_;
};

}  // namespace radecp::integrator
