#include "polarization/evans.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ecp/currents.hpp"
#include "ecp/mixed_potential.hpp"
#include "ecp/physical_electrodes.hpp"
#include "export/csv.hpp"

namespace radecp::polarization {

std::string reaction_label(const model::ElectrodeReaction& r, const std::vector<Name>& names) {
  const auto name = [&](int position) {
    const auto n = static_cast<std::size_t>(std::llabs(position));
    return n >= 1 && n <= names.size() ? std::string(names[n - 1].trimmed()) : "species " + std::to_string(n);
  };
  if (r.IECPR1 > 0) return name(r.IECPR1) + " reduction";
  if (r.IECPR1 < 0) return name(r.IECPR1) + " oxidation";
  for (const int position : {r.IECPR2, r.IECPP1, r.IECPP2})
    if (position != 0) return name(position) + " dissolution";
  return "metal dissolution";
}

namespace {

// The potentials from the lowest equilibrium potential minus the margin to the highest plus it;
// none when they span more than largest_span. Equilibrium potentials that are not numbers (a
// couple whose gas is absent) take no part.
void fill_potentials(EvansDiagram& d) {
  double lowest = INFINITY, highest = -INFINITY;
  for (const double eq : d.eq_potential) {
    if (!std::isfinite(eq)) continue;
    lowest = std::min(lowest, eq);
    highest = std::max(highest, eq);
  }
  const double start = lowest - potential_margin, end = highest + potential_margin;
  if (!(end - start <= largest_span)) return;  // not finite, or no diagram a grid can hold
  const auto points = static_cast<std::size_t>(std::ceil((end - start) / potential_step)) + 1;
  for (std::size_t i = 0; i < points; ++i) d.potential.push_back(start + static_cast<double>(i) * potential_step);
}

// The diagram of an electrode set at the region's water state: each couple whose gas is present
// in both directions, its transport limit, and the passive current.
EvansDiagram set_diagram(const model::ElectrodeSet& set, const model::WaterState& water, double ecp) {
  EvansDiagram d;
  d.ecp = ecp;
  d.passive = -ecp::passive_current(set.steel, water.temperature);
  // Numbered as the set numbers them (results.csv's electrode_k); a couple whose gas is absent has
  // no equilibrium potential and no current (i0 = 0).
  const std::vector<ecp::Couple> couples = ecp::set_couples(set, water);
  bool any = false;
  for (std::size_t k = 0; k < couples.size(); ++k) {
    const ecp::Couple& c = couples[k];
    const bool present = c.i0 > 0;
    any = any || present;
    d.eq_potential.push_back(present ? c.eq : NAN);
    d.label.push_back(set.couples[k].equation);
    d.limiting.push_back(c.inv_limit_c > 0 ? 1 / c.inv_limit_c : c.inv_limit_a > 0 ? -1 / c.inv_limit_a : NAN);
  }
  d.current.resize(couples.size());
  d.cathodic.resize(couples.size());
  d.anodic.resize(couples.size());
  if (!any) return d;
  fill_potentials(d);
  for (const double E : d.potential) {
    double sum = d.passive;
    for (std::size_t k = 0; k < couples.size(); ++k) {
      const bool present = couples[k].i0 > 0;
      const ecp::Branches b = present ? ecp::couple_branches(couples[k], E) : ecp::Branches{};
      d.cathodic[k].push_back(b.cathodic);
      d.anodic[k].push_back(b.anodic);
      d.current[k].push_back(present ? ecp::couple_current(couples[k], E) : 0.0);
      sum += d.current[k].back();
    }
    d.total.push_back(sum);
  }
  return d;
}

}  // namespace

EvansDiagram evans_diagram(const model::Case& data, int region_index, const model::Potential& p) {
  if (data.electrodes && p.electrode_water) return set_diagram(data.electrodes->set, *p.electrode_water, p.ecp);
  const model::EcpSetup& setup = data.files.ecp;
  const double temperature = data.files.regions.at(static_cast<std::size_t>(region_index - 1)).TEM;
  const ecp::ElectrodeConditions conditions{temperature, p.solubility.solubility, setup.HHOXD1, setup.HHBND1};
  const ecp::TwoWayElectrodes electrodes = ecp::two_way_electrodes(conditions, setup.reactions, p.floored);
  const bool two_way = data.model.electrode == model::ElectrodeModel::butler_volmer;
  // The legacy model: each reaction one-way (partial_current); the two-way model its couple.
  const auto current = [&](std::size_t k, double E) {
    const ecp::Electrode& e = electrodes.electrodes[k];
    return two_way ? electrodes.current(k, E) : ecp::partial_current(e, conditions, E - e.eq);
  };

  EvansDiagram d;
  d.ecp = p.ecp;
  const std::size_t count = setup.reactions.size();
  d.current.resize(count);
  for (const ecp::Electrode& e : electrodes.electrodes) d.eq_potential.push_back(e.eq);
  for (const model::ElectrodeReaction& r : setup.reactions) d.label.push_back(reaction_label(r, setup.IECPE));
  // Every legacy reaction has an equilibrium potential: one that is not a number means no diagram.
  if (count == 0 || !std::ranges::all_of(d.eq_potential, [](double eq) { return std::isfinite(eq); })) return d;
  fill_potentials(d);
  for (const double E : d.potential) {
    double sum = 0;
    for (std::size_t k = 0; k < count; ++k) {
      d.current[k].push_back(current(k, E));
      sum += d.current[k].back();
    }
    d.total.push_back(sum);
  }
  return d;
}

void write_csv(const EvansDiagram& d, std::ostream& os) {
  std::string line;
  const auto row = [&](const std::string& curve, double E, double i, std::string_view reaction) {
    exports::CsvRow(line).text(curve).number(E).number(i).text(reaction).write(os);
  };
  const auto label = [&](std::size_t k) { return k < d.label.size() ? std::string_view(d.label[k]) : ""; };
  exports::CsvRow(line).text("curve").text("potential_V_SHE").text("current_A_m2").text("reaction").write(os);
  for (std::size_t i = 0; i < d.potential.size(); ++i) row("total", d.potential[i], d.total[i], "");
  for (std::size_t k = 0; k < d.current.size(); ++k)
    for (std::size_t i = 0; i < d.potential.size(); ++i)
      row("electrode_" + std::to_string(k + 1), d.potential[i], d.current[k][i], label(k));
  for (std::size_t k = 0; k < d.cathodic.size(); ++k) {
    const std::string name = "electrode_" + std::to_string(k + 1);
    for (std::size_t i = 0; i < d.potential.size(); ++i)
      row(name + "_cathodic", d.potential[i], d.cathodic[k][i], label(k));
    for (std::size_t i = 0; i < d.potential.size(); ++i)
      row(name + "_anodic", d.potential[i], d.anodic[k][i], label(k));
  }
  if (!d.cathodic.empty())
    for (std::size_t i = 0; i < d.potential.size(); ++i) row("passive", d.potential[i], d.passive, "");
  for (std::size_t k = 0; k < d.eq_potential.size(); ++k)
    if (std::isfinite(d.eq_potential[k]))
      row("equilibrium_potential_" + std::to_string(k + 1), d.eq_potential[k], 0, label(k));
  for (std::size_t k = 0; k < d.limiting.size(); ++k)
    if (std::isfinite(d.limiting[k]) && !d.potential.empty())
      row("limiting_" + std::to_string(k + 1), d.potential.front(), d.limiting[k], label(k));
  row("corrosion_potential", d.ecp, 0, "");
}

}  // namespace radecp::polarization
