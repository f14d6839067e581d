#include "ecp/ecpcal.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "ecp/currents.hpp"
#include "ecp/solubility.hpp"
#include "records/freeform.hpp"
#include "records/layout.hpp"

namespace radecp::ecp {

namespace {

const records::Layout& concentrations_layout() {
  static const records::Layout layout("(I4, ',,,', 10(E10.2, ','))");
  return layout;
}

// Makes room in the caller's table for every IECPE entry; a species number of an
// electrode reaction beyond the table is an input error.
void fit_table(const input::EcpSetup& setup, std::vector<double>& ecp_conc) {
  if (ecp_conc.size() < setup.IECPE.size()) ecp_conc.resize(setup.IECPE.size(), 0.0);
  for (std::size_t k = 0; k < setup.reactions.size(); ++k) {
    const auto& r = setup.reactions[k];
    for (const int number : {r.IECPR1, r.IECPR2, r.IECPP1, r.IECPP2}) {
      if (static_cast<unsigned long long>(std::llabs(number)) > ecp_conc.size()) {
        throw records::InputError("ECP-INPUT.txt: electrode reaction " + std::to_string(k + 1) + " names ECP species " +
                                  std::to_string(number) + ", beyond the " + std::to_string(ecp_conc.size()) +
                                  " entries of the ECP species table");
      }
    }
  }
}

// Refreshes the entries of ecp_conc whose names are species of the state (the last
// match wins) and returns the concentration of the pH calculation target.
double gather(const input::Case& case_data, std::span<const double> conc, std::vector<double>& ecp_conc) {
  const input::EcpSetup& setup = case_data.files.ecp;
  const std::size_t species = std::min(
      {static_cast<std::size_t>(std::max(case_data.species_count, 0)), case_data.species_names.size(), conc.size()});
  double target_conc = std::numeric_limits<double>::quiet_NaN();
  for (std::size_t i = 0; i < setup.IECPE.size(); ++i) {
    for (std::size_t j = 0; j < species; ++j) {
      if (setup.IECPE[i] == case_data.species_names[j]) ecp_conc[i] = conc[j];
    }
    if (setup.IECPE[i] == setup.AAH0) target_conc = ecp_conc[i];
  }
  return target_conc;
}

void write_concentrations(std::ostream& os, const integrator::DataSt& datast, std::span<const double> ecp_conc) {
  std::vector<records::Value> values;
  values.reserve(ecp_conc.size() + 2);
  values.emplace_back(static_cast<long long>(datast.region_index));
  values.emplace_back(datast.region_time);
  values.insert(values.end(), ecp_conc.begin(), ecp_conc.end());
  records::write(os, concentrations_layout(), values);
}

}  // namespace

double ecpcal(const input::Case& case_data, int region_index, std::span<const double> conc,
              std::vector<double>& ecp_conc, const integrator::DataSt& datast, const integrator::PassageInfo& passage,
              Outputs& out) {
  const input::EcpSetup& setup = case_data.files.ecp;
  fit_table(setup, ecp_conc);
  const int count = static_cast<int>(setup.IECPE.size());
  const std::span<const double> model_conc(ecp_conc.data(), setup.IECPE.size());
  const double temperature = case_data.files.regions[region_index].TEM;

  const double target_conc = gather(case_data, conc, ecp_conc);
  write_concentrations(out.regall3, datast, model_conc);

  const PhConditions ph{target_conc, -std::log10(target_conc), temperature, case_data.ion_product[region_index],
                        case_data.ion_product_293};
  const Solubility sol = solubility(ph, setup.rows);
  write_solubility(out.regall3, ph, sol);

  // The dissolving species is the last of the list, whatever the state held for it.
  if (count > 0) ecp_conc[count - 1] = sol.solubility;
  write_concentrations(out.regall3, datast, model_conc);
  records::write_free(out.console, "checkpoint3-3");

  const ElectrodeConditions conditions{temperature, sol.solubility, setup.HHOXD1, setup.HHBND1};
  const Currents currents = currentdns(conditions, setup.reactions, ecp_conc, count);
  write_currents(out.regall3, model_conc, setup.reactions, currents);
  records::write_free(out.console, "checkpoint3-4");

  if (!currents.has_crossing()) {
    out.diagnostics << "radecp: case " << passage.case_index << ", iteration " << passage.iteration << ", region "
                    << datast.region_index
                    << ": the total current does not change sign on the potential grid; corrosion potential set to NaN"
                    << '\n';
  }
  return currents.ecp;
}

}  // namespace radecp::ecp
