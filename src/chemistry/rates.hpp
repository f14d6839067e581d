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

// Which entries of a Jacobian to form. The Newton matrix discards the row and the column
// of water, so it asks for the others only.
enum class JacobianEntries { all, without_water };

// Jacobians, stored by columns with leading dimension species_count:
// entry (i, k) at i + species_count * k is d(rate of i) / d(conc of k).
void ddreaction(const Mechanism& m, const RateConstants& k, std::span<const double> conc,
                std::span<double> loss_jacobian, JacobianEntries entries = JacobianEntries::all);
void dgreaction(const Mechanism& m, const RateConstants& k, std::span<const double> conc,
                std::span<double> production_jacobian, JacobianEntries entries = JacobianEntries::all);

}  // namespace radecp::chemistry
