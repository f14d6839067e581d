#include "integrator/solver.hpp"

#include <algorithm>

namespace radecp::integrator {

void renritu(std::span<const double> a, std::span<double> b, std::span<double> x, int n, std::span<double> work) {
  const auto size = static_cast<std::size_t>(n);
  std::copy_n(a.begin(), size * size, work.begin());
  auto w = [&](std::size_t i, std::size_t j) -> double& { return work[i + size * j]; };

  // Elimination. The update of a column is skipped while that column's own diagonal
  // element is zero.
  for (std::size_t k = 0; k + 1 < size; ++k) {
    const double pivot = w(k, k);
    if (pivot == 0.0) continue;
    double* const multipliers = &work[size * k];
    for (std::size_t l = k + 1; l < size; ++l) multipliers[l] = multipliers[l] / pivot;
    for (std::size_t j = k + 1; j < size; ++j) {
      double* const column = &work[size * j];
      if (column[j] == 0.0) continue;
      const double factor = column[k];  // row k is not updated in this step
      for (std::size_t m = k + 1; m < size; ++m) column[m] = column[m] - multipliers[m] * factor;
    }
  }
  // Forward substitution.
  for (std::size_t k = 0; k + 1 < size; ++k) {
    if (w(k, k) == 0.0) continue;
    for (std::size_t m = k + 1; m < size; ++m) b[m] = b[m] - b[k] * w(m, k);
  }
  // Back substitution.
  for (std::size_t k = size; k-- > 0;) {
    if (w(k, k) == 0.0) continue;
    b[k] = b[k] / w(k, k);
    for (std::size_t m = 0; m < k; ++m) b[m] = b[m] - b[k] * w(m, k);
  }
  for (std::size_t i = 0; i < size; ++i) x[i] = w(i, i) != 0.0 ? b[i] : 0.0;
}

}  // namespace radecp::integrator
