#include "ecp/ecpcal.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "ecp/currents.hpp"
#include "ecp/mixed_potential.hpp"
#include "ecp/physical_electrodes.hpp"
#include "ecp/solubility.hpp"
#include "records/catalogue.hpp"
#include "records/layout.hpp"
#include "water/if97.hpp"

namespace radecp::ecp {

namespace {

const records::Layout concentrations_layout(records::catalogue::regall3::ecp_concentrations);

// Refreshes the entries of ecp_conc whose names are species of the state (the last
// match wins) and returns the concentration of the pH calculation target.
double gather(const model::Case& case_data, std::span<const double> conc, std::vector<double>& ecp_conc) {
  const model::EcpSetup& setup = case_data.files.ecp;
  const std::span<const Name> species =
      std::span(case_data.species_names)
          .first(std::min({static_cast<std::size_t>(std::max(case_data.species_count, 0)),
                           case_data.species_names.size(), conc.size()}));
  double target_conc = std::numeric_limits<double>::quiet_NaN();
  for (std::size_t i = 0; i < setup.IECPE.size(); ++i) {
    const int j = model::last_index_of(species, setup.IECPE[i]);
    if (j >= 0) ecp_conc[i] = conc[static_cast<std::size_t>(j)];
    if (setup.IECPE[i] == setup.AAH0) target_conc = ecp_conc[i];
  }
  return target_conc;
}

void write_concentrations(std::ostream& os, const model::DataSt& datast, std::span<const double> ecp_conc) {
  std::vector<records::Value> values;
  values.reserve(ecp_conc.size() + 2);
  values.emplace_back(static_cast<long long>(datast.region_index));
  values.emplace_back(datast.region_time);
  values.insert(values.end(), ecp_conc.begin(), ecp_conc.end());
  records::write(os, concentrations_layout, values);
}

// The two-way model over the floored concentrations: its currents on the grid of the records, its
// corrosion potential (the root of the total current) and each reaction's current there.
void two_way(const ElectrodeConditions& conditions, std::span<const model::ElectrodeReaction> reactions,
             model::Potential& p) {
  const TwoWayElectrodes electrodes = two_way_electrodes(conditions, reactions, p.floored);
  grid_currents(electrodes, p.currents);
  MixedPotential m = mixed_potential(electrodes);
  p.currents.ecp = m.ecp;
  p.reaction_current = std::move(m.current);
}

// Molality (mol/kg) of the last species of that name in the state, 0 when there is none.
double molality_of(const model::Case& case_data, std::span<const double> conc, const char* name, double density) {
  const int j = model::last_index_of(case_data.species_names, Name::of(name));
  return j >= 0 && static_cast<std::size_t>(j) < conc.size() ? conc[static_cast<std::size_t>(j)] / density : 0.0;
}

// The couples of the case's electrode set and the passive current at the region's water state: the
// root is the potential; the grid of REGALL3.DAT holds their total current, the equilibrium
// potentials and model::Potential::reaction_current each couple's (NaN for a couple whose gas is
// absent).
void physical(const model::Case& case_data, std::size_t r, std::span<const double> conc, model::Potential& p) {
  const model::CaseElectrodes& e = *case_data.electrodes;
  const double T = case_data.files.regions[r].TEM;
  const double density = case_data.water_density[r];  // kg/L
  WaterState s;
  s.temperature = T;
  s.pressure = case_data.model.pressure.value_or(water::if97::saturation_pressure(T));
  s.density = density * 1000;
  s.ph = -std::log10(p.ph.target_conc / density);  // molal H+
  s.h2 = molality_of(case_data, conc, "H2", density);
  s.o2 = molality_of(case_data, conc, "O2", density);
  s.h2o2 = molality_of(case_data, conc, "H2O2", density);
  s.flow = e.flows[r];
  const SteelPotential steel = steel_potential(e.set, s);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  p.currents.eq_potential.clear();
  for (const Couple& c : steel.couples) p.currents.eq_potential.push_back(c.i0 > 0 ? c.eq : nan);
  const PotentialGrid& grid = potential_grid();
  for (int g = 0; g < grid_points; ++g) p.currents.total[g] = total_current(steel.couples, steel.passive, grid[g]);
  p.currents.ecp = steel.ecp;
  p.reaction_current = steel.current;
  p.electrode_water = s;
}

}  // namespace

model::Potential ecpcal(const model::Case& case_data, int region_index, std::span<const double> conc,
                        std::vector<double>& ecp_conc) {
  const model::EcpSetup& setup = case_data.files.ecp;
  if (ecp_conc.size() < setup.IECPE.size()) ecp_conc.resize(setup.IECPE.size(), 0.0);
  const std::size_t count = setup.IECPE.size();
  const auto model_conc = [&] { return std::vector<double>(ecp_conc.begin(), ecp_conc.begin() + count); };
  const auto r = static_cast<std::size_t>(region_index - 1);
  const double temperature = case_data.files.regions[r].TEM;

  model::Potential p;
  const double target_conc = gather(case_data, conc, ecp_conc);
  p.gathered = model_conc();
  p.ph = {target_conc, -std::log10(target_conc), temperature, case_data.ion_product[r], case_data.ion_product_293};
  p.solubility = solubility(p.ph, setup.rows);
  // The dissolving species is the last of the list, whatever the state held for it.
  if (count > 0) ecp_conc[count - 1] = p.solubility.solubility;
  p.with_solubility = model_conc();

  const ElectrodeConditions conditions{temperature, p.solubility.solubility, setup.HHOXD1, setup.HHBND1};
  const bool two_way_model = case_data.model.electrode == model::ElectrodeModel::butler_volmer;
  if (two_way_model && case_data.electrodes) {
    p.floored = model_conc();
    physical(case_data, r, conc, p);
    p.ecp = p.currents.ecp;
    return p;
  }
  p.currents = two_way_model ? electrode_potentials(conditions, setup.reactions, ecp_conc, static_cast<int>(count))
                             : currentdns(conditions, setup.reactions, ecp_conc, static_cast<int>(count));
  p.floored = model_conc();
  if (two_way_model) two_way(conditions, setup.reactions, p);
  p.ecp = p.currents.ecp;
  return p;
}

void write_potential(std::ostream& regall3, std::ostream& console, const model::DataSt& datast,
                     std::span<const model::ElectrodeReaction> reactions, const model::Potential& potential) {
  write_concentrations(regall3, datast, potential.gathered);
  write_solubility(regall3, potential.ph, potential.solubility);
  write_concentrations(regall3, datast, potential.with_solubility);
  records::write_free(console, "checkpoint3-3");
  write_currents(regall3, potential.floored, reactions, potential.currents);
  records::write_free(console, "checkpoint3-4");
}

}  // namespace radecp::ecp
