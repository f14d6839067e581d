#include "input/properties.hpp"

#include <cmath>

namespace radecp::input {

namespace {

constexpr double R = 8.31f;  // gas constant, J/(mol K)

}  // namespace

// The groupings below are part of the result.
double water_density(double T) {
  constexpr double a1 = 0.1341489f, a2 = 0.003946263f;
  constexpr double b0 = 3.1975f, b1 = 0.3151548f, b2 = 0.001203374f, b4 = 7.489081e-13f;
  const double theta = 374.11f - (T - 273.0);
  const double s = std::pow(theta, static_cast<double>(1.0f / 3.0f));
  const double theta4 = std::pow(theta, 4.0);
  return ((1 + a1 * s) - a2 * theta) / (((b0 - b1 * s) - b2 * theta) + b4 * theta4);
}

double water_molarity(double density) { return (density / 18) * 1000; }

// The terms are added left to right; the order is part of the result.
double ion_product(double T, double density) {
  constexpr double A = -4.093f, B = 3245.2f, C = 223620, D = 39847000;
  constexpr double E = 13.957f, F = 1262.3f, G = 856410;
  const double T2 = T * T;
  const double T3 = T2 * T;
  const double L = (((A - B / T) + C / T2) - D / T3) + (((E - F / T) + G / T2) * std::log10(density));
  return std::pow(10.0, L);
}

double ion_product_293() {
  return std::pow(10.0, 19.62458f * std::log10(static_cast<double>(0.9966823f)) - 14.148099f);
}

// Each value is ((mass fraction x water) x factor) x unit; the grouping is part of the result.
model::CaseChemistry case_chemistry(const model::CaseValues& v, double w) {
  constexpr double ppb = 1e-9, ppm = 1e-6;
  model::CaseChemistry c;
  c.boron_conc = ((v[0] * w) * 1.6651248f) * ppm;
  c.lithium_conc = ((v[1] * w) * 2.5714285f) * ppm;
  c.o2_conc = ((v[2] * w) * 0.5625) * ppb;
  c.h2_conc = ((v[3] * w) * 9) * ppb;
  c.h2o2_conc = ((v[4] * w) * 0.5294118f) * ppb;
  c.injected_h2_conc = ((v[5] * w) * 9) * ppb;
  return c;
}

// Each value is ((a / T +- b) +- c T) +- d log10(T), added left to right.
std::array<double, 4> boric_acid_values(double T) {
  const double lg = std::log10(T);
  return {
      (((1573.21f / T) + 28.6059f) + 0.012078f * T) - 13.2258f * lg,
      (((2756.1f / T) - 18.7322f) - 0.00033f * T) + 5.835f * lg,
      (((3339.5f / T) - 7.85f) - 0.00033f * T) + 1.497f * lg,
      (((12820.0f / T) - 134.33f) - 0.00033f * T) + 42.105f * lg,
  };
}

double arrhenius(double E, double T) { return std::exp((E / R) * ((1 / model::reference_temperature) - (1 / T))); }

RateConstants rate_constants(std::span<const model::Reaction> reactions, const model::Region& region, double ion_product,
                             double water_molarity) {
  const double T = region.TEM;
  RateConstants k{std::vector<double>(reactions.size()), std::vector<double>(reactions.size())};
  for (std::size_t i = 0; i < reactions.size(); ++i) {
    const model::Reaction& r = reactions[i];
    k.fk[i] = r.FK0 * arrhenius(r.FAE, T);
    k.rk[i] = r.RK0 * arrhenius(r.RAE, T);
  }
  if (!reactions.empty()) k.rk[0] = (k.fk[0] * ion_product) / water_molarity;
  if (reactions.size() > 1) {
    constexpr double surface_rate = 0.00023f, inverse_600 = 0.0016666667f;
    const model::Reaction& r = reactions[1];
    k.fk[1] += (region.SOV * surface_rate) * std::exp((r.FAE / R) * (inverse_600 - 1 / T));
  }
  return k;
}

}  // namespace radecp::input
