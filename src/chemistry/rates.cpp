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
template <std::size_t N>
double times(double value, const Factors<N>& factors, std::span<const double> conc) {
  for (int f = 0; f < factors.count; ++f) value *= power(factors.items[static_cast<std::size_t>(f)], conc);
  return value;
}

// Scales the terms of six passes with the region's constants. A reverse term is not
// evaluated at all when its constant is zero (NaN counts as non-zero).
void scale_passes(const std::array<Pass, 6>& passes, std::span<const double> fk, std::span<const double> rk,
                  std::vector<RegionRates::Term>& terms, std::array<std::vector<RegionRates::Derivative>, 2>& derivatives) {
  terms.clear();
  for (auto& list : derivatives) list.clear();
  for (const Pass& pass : passes) {
    const std::span<const double> constants = pass.reverse ? rk : fk;
    const auto active = [&](int reaction, double& constant) {
      constant = constants[static_cast<std::size_t>(reaction)];
      return !(pass.reverse && constant == 0.0);
    };
    for (const RateTerm& t : pass.terms) {
      double constant;
      if (active(t.reaction, constant)) terms.push_back({t.species, t.multiplicity * constant, t.rate});
    }
    for (std::size_t e = 0; e < derivatives.size(); ++e) {
      for (const DerivativeTerm& d : pass.derivatives[e]) {
        double constant;
        if (active(d.reaction, constant))
          derivatives[e].push_back({d.entry, (d.multiplicity * constant) * d.exponent, d.power, d.others});
      }
    }
  }
}

void add_rates(const std::vector<RegionRates::Term>& terms, std::span<const double> conc, std::span<double> out) {
  for (const RegionRates::Term& t : terms) out[static_cast<std::size_t>(t.species)] += times(t.scale, t.factors, conc);
}

// Adds ((m * K) * eQ) * xQ^(eQ - 1), then times each other place of form max(P, Q).
void add_jacobian(const std::vector<RegionRates::Derivative>& terms, std::span<const double> conc,
                  std::span<double> out) {
  for (const RegionRates::Derivative& d : terms) {
    double term = d.scale;
    if (d.power.kind != PowerKind::unity) term *= power(d.power, conc);
    out[d.entry] += times(term, d.others, conc);
  }
}

}  // namespace

void RegionRates::set_region(const Mechanism& m, std::span<const double> fk, std::span<const double> rk) {
  scale_passes(m.loss_passes, fk, rk, loss, loss_derivatives);
  scale_passes(m.production_passes, fk, rk, production, production_derivatives);
}

void dreaction(const RegionRates& rates, std::span<const double> conc, std::span<double> loss_rate) {
  add_rates(rates.loss, conc, loss_rate);
}

void greaction(const RegionRates& rates, std::span<const double> conc, std::span<double> production_rate) {
  add_rates(rates.production, conc, production_rate);
}

void ddreaction(const RegionRates& rates, std::span<const double> conc, std::span<double> loss_jacobian,
                JacobianEntries entries) {
  add_jacobian(rates.loss_derivatives[static_cast<std::size_t>(entries)], conc, loss_jacobian);
}

void dgreaction(const RegionRates& rates, std::span<const double> conc, std::span<double> production_jacobian,
                JacobianEntries entries) {
  add_jacobian(rates.production_derivatives[static_cast<std::size_t>(entries)], conc, production_jacobian);
}

}  // namespace radecp::chemistry
