#pragma once
// Water properties, the molar case chemistry, the boric-acid equilibrium values and
// the rate constants of a region. T is a temperature in kelvin.

#include <array>
#include <span>
#include <vector>

#include "model/case.hpp"

namespace radecp::input {

// Density of liquid water, g/cm3.
double water_density(double T);

// Molar concentration of water, mol/L.
double water_molarity(double density);

// Ion product of water, (mol/L)^2, at temperature T and density (g/cm3).
double ion_product(double T, double density);

// Ion product of water at 293 K, the reference of the pH calculation.
double ion_product_293();

// The case values in mol/L, converted with the water molarity w.
model::CaseChemistry case_chemistry(const model::CaseValues& values, double w);

// The four boric-acid equilibrium values shown on the console.
std::array<double, 4> boric_acid_values(double T);

// Arrhenius factor of activation energy E (J/mol) from the reference temperature to T.
double arrhenius(double E, double T);

struct RateConstants {
  std::vector<double> fk, rk;  // one entry per reaction
};

// The forward and reverse constants of every reaction in a region. Reaction 1 takes its
// reverse constant from the ion product of water; reaction 2 adds a surface term to its
// forward constant.
RateConstants rate_constants(std::span<const model::Reaction> reactions, const model::Region& region, double ion_product,
                             double water_molarity);

}  // namespace radecp::input
