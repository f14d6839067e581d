#include "chemistry/rates.hpp"

#include <cmath>

namespace radecp::chemistry {

namespace {

double power(const Factor& f, std::span<const double> conc) {
  // A place whose name is no species counts as concentration 0.
  const double x = f.species == no_species ? 0.0 : conc[static_cast<std::size_t>(f.species)];
  return f.kind == PowerKind::one ? x : std::pow(x, f.exponent);
}

// Multiplies by the factors one at a time, in place order: the order is part of the result.
double times(double value, const Factors& factors, std::span<const double> conc) {
  for (int f = 0; f < factors.count; ++f) value *= power(factors.items[static_cast<std::size_t>(f)], conc);
  return value;
}

// The rate constant of a term, or nothing when a reverse constant is zero: a reverse
// term is then not evaluated at all (NaN counts as non-zero).
bool constant_of(const RateConstants& k, const Pass& pass, const PassTerm& t, double& constant) {
  const auto j = static_cast<std::size_t>(t.reaction);
  constant = pass.reverse ? k.rk[j] : k.fk[j];
  return !(pass.reverse && constant == 0.0);
}

// Adds (m * K) * x1^e1 * x2^e2 * x3^e3 over the places of the pass's rate form.
void add_rates(const RateConstants& k, std::span<const double> conc, const Pass& pass, std::span<double> out) {
  for (const PassTerm& t : pass.terms) {
    double constant;
    if (!constant_of(k, pass, t, constant)) continue;
    out[static_cast<std::size_t>(t.species)] += times(t.multiplicity * constant, t.rate, conc);
  }
}

// For each place Q holding a species k, adds to entry (i, k):
// ((m * K) * eQ) * xQ^(eQ - 1), then times each other place of form max(P, Q).
void add_jacobian(const RateConstants& k, std::span<const double> conc, const Pass& pass, JacobianEntries entries,
                  std::span<double> out) {
  const bool skip_water = entries == JacobianEntries::without_water;
  for (const PassTerm& t : pass.terms) {
    double constant;
    if (!constant_of(k, pass, t, constant)) continue;
    for (int q = 0; q < t.derivative_count; ++q) {
      const Derivative& d = t.derivatives[static_cast<std::size_t>(q)];
      if (skip_water && d.water) continue;
      double term = (t.multiplicity * constant) * d.exponent;
      if (d.power.kind != PowerKind::unity) term *= power(d.power, conc);
      out[d.entry] += times(term, d.others, conc);
    }
  }
}

}  // namespace

void dreaction(const Mechanism& m, const RateConstants& k, std::span<const double> conc,
               std::span<double> loss_rate) {
  for (const Pass& pass : m.loss_passes) add_rates(k, conc, pass, loss_rate);
}

void greaction(const Mechanism& m, const RateConstants& k, std::span<const double> conc,
               std::span<double> production_rate) {
  for (const Pass& pass : m.production_passes) add_rates(k, conc, pass, production_rate);
}

void ddreaction(const Mechanism& m, const RateConstants& k, std::span<const double> conc,
                std::span<double> loss_jacobian, JacobianEntries entries) {
  for (const Pass& pass : m.loss_passes) add_jacobian(k, conc, pass, entries, loss_jacobian);
}

void dgreaction(const Mechanism& m, const RateConstants& k, std::span<const double> conc,
                std::span<double> production_jacobian, JacobianEntries entries) {
  for (const Pass& pass : m.production_passes) add_jacobian(k, conc, pass, entries, production_jacobian);
}

}  // namespace radecp::chemistry
