#pragma once
// The corrosion potential of the steel from an electrode set at one water state: each couple's
// equilibrium potential from thermodynamics (ecp/equilibrium.hpp), its exchange current from the
// set, its transport limit n F k_m c from the Berger-Hau mass-transfer coefficient of the flow
// (water/transport.hpp), the two-way current of ecp/mixed_potential.hpp, and the passive current
// of the steel as a constant anodic current.

#include <span>
#include <vector>

#include "ecp/mixed_potential.hpp"
#include "model/electrode_set.hpp"

namespace radecp::ecp {

using model::CoupleKinetics;
using model::ElectrodeSet;
using model::GasCouple;
using model::PassiveSteel;
using model::WaterState;

// Electrons of a couple's half-reaction.
int electrons(GasCouple couple);

// Whether a couple takes part at the state: its species (H2, O2 or H2O2) is present, and for the
// O2/H2O2 couple O2 as well (without O2 its equilibrium potential lies at minus infinity).
bool couple_present(GasCouple couple, const WaterState& state);

// The exchange current density (A/m2) of a couple at the state; 0 when it is not present.
double exchange_current(const CoupleKinetics& kinetics, const WaterState& state);

// The passive current density (A/m2) of the steel at temperature (K).
double passive_current(const PassiveSteel& steel, double temperature);

// The two-way couple of a set's kinetics at the state: the equilibrium potential of the couple at
// the pH and the molalities, the exchange current, and the transport limit of each dissolved
// reactant in the direction that consumes it: H2 anodic, O2 cathodic (in O2/H2O and O2/H2O2),
// H2O2 cathodic in H2O2/H2O and anodic in O2/H2O2; the water and H+ side is not limited. Needs
// the couple present (couple_present).
Couple physical_couple(const CoupleKinetics& kinetics, const WaterState& state);

// Every couple of the set at the state, in the set's order: physical_couple where it is present,
// else a couple with i0 = 0, which carries no current.
std::vector<Couple> set_couples(const ElectrodeSet& set, const WaterState& state);

// The net current (A/m2, positive cathodic) at potential E: the present couples' currents minus
// the passive current.
double total_current(std::span<const Couple> couples, double passive, double E);

struct SteelPotential {
  double ecp = 0;               // V(SHE); NaN when no root was found
  std::vector<Couple> couples;  // per couple of the set; i0 = 0 where it is not present
  std::vector<double> current;  // per couple at ecp, A/m2, positive cathodic
  double passive = 0;           // the passive current density, A/m2 (anodic)
};

// The corrosion potential: the root of the couples' currents minus the passive current, bracketed
// as mixed_potential brackets it, between the equilibrium potentials of the couples present (NaN
// when none is).
SteelPotential steel_potential(const ElectrodeSet& set, const WaterState& state);

}  // namespace radecp::ecp
