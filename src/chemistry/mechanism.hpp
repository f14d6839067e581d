#pragma once
// The reaction set of a case, indexed once per case for the rate loops.
//
// A reaction's rate is evaluated on one side: the forward rate over its reactant
// places, the reverse rate over its product places. Each side keeps, per place, the
// state position of the species named there and its multiplicity (also the exponent
// of the rate law), and which places each of the three rate forms includes.
//
// The loss and production rates are sums over six passes each; a pass visits every
// species and, for each, every reaction in which the species sits in the pass's place.
// The (species, reaction) pairs of each pass are listed here in that visiting order, so
// the rate loops add their terms in the same order as a scan by name would.

#include <array>
#include <vector>

#include "input/case.hpp"

namespace radecp::chemistry {

inline constexpr int no_species = -1;

// How a concentration enters a product under an exponent: x^1 is x and x^0 is 1
// exactly, so only other exponents need the power function.
enum class PowerKind { one, unity, general };

constexpr PowerKind power_kind(double exponent) {
  if (exponent == 1.0) return PowerKind::one;
  if (exponent == 0.0) return PowerKind::unity;
  return PowerKind::general;
}

struct Side {
  std::array<int, 3> species{no_species, no_species, no_species};  // state position per place
  std::array<double, 3> exponent{};                                 // multiplicity per place
  std::array<PowerKind, 3> kind{};                                  // of exponent
  std::array<PowerKind, 3> derivative_kind{};                       // of exponent - 1
  std::array<std::array<bool, 3>, 3> included{};                    // [form - 1][place]
};

struct ReactionSides {
  Side forward;  // reactant places, rate constant fk
  Side reverse;  // product places, rate constant rk
};

struct PassTerm {
  int species;          // row of the term
  int reaction;
  double multiplicity;  // m of the term m * K * powers
};

struct Pass {
  bool reverse = false;  // rate side: reverse (rk, products) or forward (fk, reactants)
  int form = 1;          // rate form 1, 2 or 3
  std::vector<PassTerm> terms;
};

struct Mechanism {
  int species_count = 0;
  int reaction_count = 0;
  int water_index = no_species;  // the species named "H2O"
  std::vector<ReactionSides> reactions;
  std::array<Pass, 6> loss_passes;        // dreaction / ddreaction
  std::array<Pass, 6> production_passes;  // greaction / dgreaction
};

Mechanism build_mechanism(const input::Case& case_data);

}  // namespace radecp::chemistry
