#include "integrator/workspace.hpp"

namespace radecp::integrator {

Workspace::Workspace(int species_count)
    : n(species_count),
      conc_history(species_count, 6),
      dconc_history(species_count, 6),
      long_conc_history(species_count, 12),
      long_dconc_history(species_count, 12) {
  const auto s = static_cast<std::size_t>(species_count);
  predictor.resize(s + 2);
  iterate.resize(s + 2);
  for (auto* v : {&residual, &correction, &dconc, &advanced, &production, &loss, &transfer}) v->resize(s);
  for (auto* v : {&iteration_matrix, &elimination, &production_jacobian, &loss_jacobian}) v->resize(s * s);
}

}  // namespace radecp::integrator
