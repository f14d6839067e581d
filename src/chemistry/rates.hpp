#pragma once
// Mass-action loss and production rates of the liquid species, and their Jacobians.
// Every routine adds into its output, which the caller clears first.

#include <span>

#include "chemistry/mechanism.hpp"

namespace radecp::chemistry {

// The region's rate constants, one per reaction.
struct RateConstants {
  std::span<const double> fk, rk;
};

// loss_rate[i] += rate at which species i is consumed (conc: the state, species first).
void dreaction(const Mechanism& m, const RateConstants& k, std::span<const double> conc,
               std::span<double> loss_rate);
// production_rate[i] += rate at which species i is formed.
void greaction(const Mechanism& m, const RateConstants& k, std::span<const double> conc,
               std::span<double> production_rate);

// Jacobians, stored by columns with leading dimension species_count:
// entry (i, k) at i + species_count * k is d(rate of i) / d(conc of k).
void ddreaction(const Mechanism& m, const RateConstants& k, std::span<const double> conc,
                std::span<double> loss_jacobian);
void dgreaction(const Mechanism& m, const RateConstants& k, std::span<const double> conc,
                std::span<double> production_jacobian);

}  // namespace radecp::chemistry
