#include "chemistry/mechanism.hpp"

namespace radecp::chemistry {

namespace {

const Name none_name = Name::of("NONE");
const Name water_name = Name::of("H2O");

// Last species whose name equals the place's name, or no_species.
int find_species(const input::Case& c, const Name& name) {
  int found = no_species;
  for (int i = 0; i < c.species_count; ++i)
    if (c.species_names[static_cast<std::size_t>(i)] == name) found = i;
  return found;
}

Side make_side(const std::array<Name, 3>& names, const std::array<double, 3>& multiplicity,
               const input::Case& c) {
  Side side;
  for (std::size_t p = 0; p < 3; ++p) {
    side.species[p] = find_species(c, names[p]);
    side.exponent[p] = multiplicity[p];
    side.kind[p] = power_kind(multiplicity[p]);
    side.derivative_kind[p] = power_kind(multiplicity[p] - 1.0);
  }
  const bool none2 = names[1] == none_name;
  const bool none3 = names[2] == none_name;
  // Form 1: a "NONE" in place 2 ends the product whatever place 3 holds.
  side.included[0] = {true, !none2, !none2 && !none3};
  side.included[1] = {true, true, !none3};
  side.included[2] = {true, true, true};
  return side;
}

// Terms of one pass: species i in `place` of reaction j, species first, then reactions.
Pass make_pass(const input::Case& c, bool species_on_reactant_side, std::size_t place, bool reverse, int form,
               bool multiplicity_from_reactants, std::size_t multiplicity_place) {
  Pass pass;
  pass.reverse = reverse;
  pass.form = form;
  for (int i = 0; i < c.species_count; ++i) {
    for (int j = 0; j < c.reaction_count(); ++j) {
      const input::Reaction& r = c.files.reactions[static_cast<std::size_t>(j)];
      const Name& name = species_on_reactant_side ? r.F[place] : r.R[place];
      if (!(name == c.species_names[static_cast<std::size_t>(i)])) continue;
      const double m = multiplicity_from_reactants ? r.FN[multiplicity_place] : r.RN[multiplicity_place];
      pass.terms.push_back({i, j, m});
    }
  }
  return pass;
}

}  // namespace

Mechanism build_mechanism(const input::Case& c) {
  Mechanism m;
  m.species_count = c.species_count;
  m.reaction_count = c.reaction_count();
  m.water_index = find_species(c, water_name);
  for (const input::Reaction& r : c.files.reactions)
    m.reactions.push_back({make_side(r.F, r.FN, c), make_side(r.R, r.RN, c)});

  for (std::size_t p = 0; p < 3; ++p) {
    const int form = static_cast<int>(p) + 1;
    // Loss: a reactant is consumed by the forward rate of its own form, a product by
    // the reverse rate.
    m.loss_passes[p] = make_pass(c, true, p, false, form, true, p);
    m.loss_passes[p + 3] = make_pass(c, false, p, true, form, false, p);
    // Production: a product is formed by the forward rate, a reactant by the reverse
    // rate, both in form 1.
    m.production_passes[p] = make_pass(c, false, p, false, 1, false, p);
    m.production_passes[p + 3] = make_pass(c, true, p, true, 1, true, p);
  }
  return m;
}

}  // namespace radecp::chemistry
