#pragma once
// The work of the solver over one region.

#include "chemistry/problem.hpp"

namespace radecp::adaptive {

struct Statistics {
  long steps = 0;
  long rhs_evaluations = 0;
  long jacobian_evaluations = 0;
  long linear_setups = 0;  // each forms and factorises the Newton matrix
  long nonlinear_iterations = 0;
  long error_test_failures = 0;
  long convergence_failures = 0;
};

inline chemistry::IntegratorCounts counts(const Statistics& s) {
  chemistry::IntegratorCounts c;
  c.steps = s.steps;
  c.rhs_evaluations = s.rhs_evaluations;
  c.jacobian_evaluations = s.jacobian_evaluations;
  c.factorisations = s.linear_setups;
  c.nonlinear_iterations = s.nonlinear_iterations;
  c.error_test_failures = s.error_test_failures;
  c.convergence_failures = s.convergence_failures;
  return c;
}

}  // namespace radecp::adaptive
