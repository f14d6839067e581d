#pragma once
// Dense linear solver for the Newton system: Gaussian elimination in the Doolittle form
// without row or column exchanges. A step whose pivot is exactly zero is skipped and
// the matching solution component is 0.

#include <span>

namespace radecp::integrator {

// Solves a x = b for x (n unknowns). a is read only (by columns, entry (i, j) at
// i + n * j); work (n * n) receives the elimination; b is overwritten.
void renritu(std::span<const double> a, std::span<double> b, std::span<double> x, int n, std::span<double> work);

}  // namespace radecp::integrator
