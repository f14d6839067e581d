#pragma once
// Builds small cases in memory for the chemistry and integrator tests.

#include <initializer_list>
#include <string_view>
#include <vector>

#include "model/case.hpp"

namespace radecp::testing {

struct ReactionSpec {
  std::array<std::string_view, 3> reactants;
  std::array<std::string_view, 3> products;
  std::array<double, 3> fn{1, 0, 0};
  std::array<double, 3> rn{1, 0, 0};
};

// A case with the given species, their element counts and G-values all zero.
template <typename Names>
model::Case species_case(const Names& species) {
  model::Case c;
  for (std::string_view s : species) c.species_names.push_back(Name::of(s));
  c.species_count = static_cast<int>(c.species_names.size());
  const auto n = static_cast<std::size_t>(c.species_count);
  c.species_h.assign(n + 2, 0);
  c.species_o.assign(n + 2, 0);
  c.species_charge.assign(n + 2, 0);
  c.gvalue_gamma.assign(n, 0.0);
  c.gvalue_neutron.assign(n, 0.0);
  c.gvalue_alpha.assign(n, 0.0);
  return c;
}

inline model::Case small_case(std::initializer_list<std::string_view> species,
                              std::initializer_list<ReactionSpec> reactions) {
  model::Case c = species_case(species);
  for (const ReactionSpec& given : reactions) {
    model::Reaction r;
    for (std::size_t p = 0; p < 3; ++p) {
      r.F[p] = Name::of(given.reactants[p]);
      r.R[p] = Name::of(given.products[p]);
    }
    r.FN = given.fn;
    r.RN = given.rn;
    c.files.reactions.push_back(r);
  }
  return c;
}

}  // namespace radecp::testing
