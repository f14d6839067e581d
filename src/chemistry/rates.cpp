#include "chemistry/rates.hpp"

#include <cmath>

namespace radecp::chemistry {

namespace {

double power(double x, double exponent, PowerKind kind) {
  switch (kind) {
    case PowerKind::one: return x;
    case PowerKind::unity: return 1.0;
    case PowerKind::general: break;
  }
  return std::pow(x, exponent);
}

// Concentration of the species in a place; a place whose name is no species counts as 0.
double place_conc(const Side& side, std::size_t place, std::span<const double> conc) {
  const int s = side.species[place];
  return s == no_species ? 0.0 : conc[static_cast<std::size_t>(s)];
}

const Side& side_of(const Mechanism& m, const Pass& pass, int reaction) {
  const ReactionSides& r = m.reactions[static_cast<std::size_t>(reaction)];
  return pass.reverse ? r.reverse : r.forward;
}

double constant_of(const RateConstants& k, const Pass& pass, int reaction) {
  const auto j = static_cast<std::size_t>(reaction);
  return pass.reverse ? k.rk[j] : k.fk[j];
}

// A reverse term is evaluated only when its constant is not zero (NaN counts as non-zero).
bool skipped(const Pass& pass, double constant) { return pass.reverse && constant == 0.0; }

// Adds m * K * x1^e1 * x2^e2 * x3^e3 over the places of the pass's form. The product is
// formed left to right in place order, starting with m * K: the order is part of the result.
void add_rates(const Mechanism& m, const RateConstants& k, std::span<const double> conc, const Pass& pass,
               std::span<double> out) {
  for (const PassTerm& t : pass.terms) {
    const double constant = constant_of(k, pass, t.reaction);
    if (skipped(pass, constant)) continue;
    const Side& side = side_of(m, pass, t.reaction);
    const auto& included = side.included[static_cast<std::size_t>(pass.form - 1)];
    double term = t.multiplicity * constant;
    for (std::size_t p = 0; p < 3; ++p)
      if (included[p] && side.kind[p] != PowerKind::unity)
        term *= power(place_conc(side, p, conc), side.exponent[p], side.kind[p]);
    out[static_cast<std::size_t>(t.species)] += term;
  }
}

// For each place Q holding a species k, adds to entry (i, k):
// ((m * K) * eQ) * xQ^(eQ - 1), then times each other place of form max(P, Q), in place
// order. The order is part of the result.
void add_jacobian(const Mechanism& m, const RateConstants& k, std::span<const double> conc, const Pass& pass,
                  std::span<double> out) {
  const auto n = static_cast<std::size_t>(m.species_count);
  for (const PassTerm& t : pass.terms) {
    const double constant = constant_of(k, pass, t.reaction);
    if (skipped(pass, constant)) continue;
    const Side& side = side_of(m, pass, t.reaction);
    for (std::size_t q = 0; q < 3; ++q) {
      const int column = side.species[q];
      if (column == no_species) continue;
      const std::size_t form = std::max(static_cast<std::size_t>(pass.form), q + 1);
      const auto& included = side.included[form - 1];
      const double xq = conc[static_cast<std::size_t>(column)];
      double term = (t.multiplicity * constant) * side.exponent[q];
      if (side.derivative_kind[q] != PowerKind::unity)
        term *= power(xq, side.exponent[q] - 1.0, side.derivative_kind[q]);
      for (std::size_t p = 0; p < 3; ++p)
        if (p != q && included[p] && side.kind[p] != PowerKind::unity)
          term *= power(place_conc(side, p, conc), side.exponent[p], side.kind[p]);
      out[static_cast<std::size_t>(t.species) + n * static_cast<std::size_t>(column)] += term;
    }
  }
}

}  // namespace

void dreaction(const Mechanism& m, const RateConstants& k, std::span<const double> conc,
               std::span<double> loss_rate) {
  for (const Pass& pass : m.loss_passes) add_rates(m, k, conc, pass, loss_rate);
}

void greaction(const Mechanism& m, const RateConstants& k, std::span<const double> conc,
               std::span<double> production_rate) {
  for (const Pass& pass : m.production_passes) add_rates(m, k, conc, pass, production_rate);
}

void ddreaction(const Mechanism& m, const RateConstants& k, std::span<const double> conc,
                std::span<double> loss_jacobian) {
  for (const Pass& pass : m.loss_passes) add_jacobian(m, k, conc, pass, loss_jacobian);
}

void dgreaction(const Mechanism& m, const RateConstants& k, std::span<const double> conc,
                std::span<double> production_jacobian) {
  for (const Pass& pass : m.production_passes) add_jacobian(m, k, conc, pass, production_jacobian);
}

}  // namespace radecp::chemistry
