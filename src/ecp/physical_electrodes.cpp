#include "ecp/physical_electrodes.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ecp/equilibrium.hpp"
#include "water/constants.hpp"
#include "water/iapws_viscosity.hpp"
#include "water/transport.hpp"

namespace radecp::ecp {

namespace {

// The dissolved species whose molality scales a couple's exchange current.
double molality(GasCouple couple, const WaterState& state) {
  switch (couple) {
    case GasCouple::hydrogen:
      return state.h2;
    case GasCouple::oxygen:
      return state.o2;
    case GasCouple::peroxide:
    case GasCouple::oxygen_peroxide:
      return state.h2o2;
  }
  return 0;
}

double arrhenius(double activation_energy, double temperature, double reference_temperature) {
  return std::exp(-activation_energy / water::codata_gas_constant * (1 / temperature - 1 / reference_temperature));
}

// 1 / (n F k_m c) of a solute at molality m (mol/kg) in the flow of the state.
double inverse_limit(water::Solute solute, int n, double m, const WaterState& state) {
  const double mu = water::viscosity(state.temperature, state.density);
  const double km = water::mass_transfer_coefficient(
      {state.flow.velocity, state.flow.diameter},
      water::diffusion_coefficient(solute, state.temperature, state.density), state.density, mu);
  return 1 / water::limiting_current(n, km, m * state.density);  // mol/kg to mol/m3
}

double equilibrium_potential(GasCouple couple, const WaterState& state) {
  const double T = state.temperature;
  switch (couple) {
    case GasCouple::hydrogen:
      return hydrogen_potential(T, state.ph, dissolved_fugacity(water::Gas::hydrogen, T, state.h2));
    case GasCouple::oxygen:
      return oxygen_potential(T, state.pressure, state.ph, dissolved_fugacity(water::Gas::oxygen, T, state.o2));
    case GasCouple::peroxide:
      return peroxide_potential(T, state.pressure, state.ph, state.h2o2);
    case GasCouple::oxygen_peroxide:
      return oxygen_peroxide_potential(T, state.pressure, state.ph, dissolved_fugacity(water::Gas::oxygen, T, state.o2),
                                       state.h2o2);
  }
  return 0;
}

}  // namespace

int electrons(GasCouple couple) { return couple == GasCouple::oxygen ? 4 : 2; }

bool couple_present(GasCouple couple, const WaterState& state) {
  return molality(couple, state) > 0 && (couple != GasCouple::oxygen_peroxide || state.o2 > 0);
}

double exchange_current(const CoupleKinetics& k, const WaterState& state) {
  if (!couple_present(k.couple, state)) return 0;
  return k.exchange_current * std::pow(molality(k.couple, state) / k.reference_molality, k.order) *
         arrhenius(k.activation_energy, state.temperature, k.reference_temperature);
}

double passive_current(const PassiveSteel& steel, double temperature) {
  return steel.current * arrhenius(steel.activation_energy, temperature, steel.reference_temperature);
}

Couple physical_couple(const CoupleKinetics& k, const WaterState& state) {
  const int n = electrons(k.couple);
  Couple c;
  c.eq = equilibrium_potential(k.couple, state);
  c.i0 = exchange_current(k, state);
  const double nf_rt = n * water::codata_faraday / (water::codata_gas_constant * state.temperature);
  c.cathodic = k.transfer_coefficient * nf_rt;
  c.anodic = (1 - k.transfer_coefficient) * nf_rt;
  switch (k.couple) {
    case GasCouple::hydrogen:
      c.inv_limit_a = inverse_limit(water::Solute::hydrogen, n, state.h2, state);
      break;
    case GasCouple::oxygen:
      c.inv_limit_c = inverse_limit(water::Solute::oxygen, n, state.o2, state);
      break;
    case GasCouple::peroxide:
      c.inv_limit_c = inverse_limit(water::Solute::peroxide, n, state.h2o2, state);
      break;
    case GasCouple::oxygen_peroxide:
      c.inv_limit_c = inverse_limit(water::Solute::oxygen, n, state.o2, state);
      c.inv_limit_a = inverse_limit(water::Solute::peroxide, n, state.h2o2, state);
      break;
  }
  return c;
}

std::vector<Couple> set_couples(const ElectrodeSet& set, const WaterState& state) {
  std::vector<Couple> couples;
  for (const CoupleKinetics& k : set.couples)
    couples.push_back(couple_present(k.couple, state) ? physical_couple(k, state) : Couple{});
  return couples;
}

double total_current(std::span<const Couple> couples, double passive, double E) {
  double sum = -passive;
  for (const Couple& c : couples) {
    if (c.i0 > 0) sum += couple_current(c, E);
  }
  return sum;
}

SteelPotential steel_potential(const ElectrodeSet& set, const WaterState& state) {
  SteelPotential out;
  out.ecp = std::numeric_limits<double>::quiet_NaN();
  out.passive = passive_current(set.steel, state.temperature);
  out.couples = set_couples(set, state);
  double lowest = INFINITY, highest = -INFINITY;
  for (const Couple& c : out.couples) {
    if (c.i0 > 0) {
      lowest = std::min(lowest, c.eq);
      highest = std::max(highest, c.eq);
    }
  }
  out.current.assign(out.couples.size(), std::numeric_limits<double>::quiet_NaN());
  if (!(lowest <= highest)) return out;
  out.ecp =
      current_root([&](double E) { return total_current(out.couples, out.passive, E); }, lowest, highest).potential;
  for (std::size_t k = 0; k < out.couples.size(); ++k) {
    out.current[k] = out.couples[k].i0 > 0 ? couple_current(out.couples[k], out.ecp) : 0.0;
  }
  return out;
}

}  // namespace radecp::ecp
