#include "integrator/vorn.hpp"

#include "integrator/region_run.hpp"

namespace radecp::integrator {

void vorn(const input::Case& case_data, const chemistry::Mechanism& mechanism, const RegionSetup& region,
          const PassageInfo& passage, chemistry::GasRel& gas, std::span<double> conc, double& circuit_time,
          Workspace& work, DataSt& datast, Outputs& out) {
  work.rates.set_region(mechanism, region.fk, region.rk);
  const chemistry::RegionChemistry chem{
      mechanism,
      work.rates,
      {case_data.gvalue_gamma, case_data.gvalue_neutron, case_data.gvalue_alpha, region.gamma_rate,
       region.neutron_rate, region.alpha_rate}};
  RegionRun run{case_data, chem, region, passage, gas, work, out.regall1};
  const auto state = conc.first(static_cast<std::size_t>(case_data.species_count) + input::extra_state_names.size());
  const double region_time = initcalc(run, state, circuit_time);
  bdfnewton(run, state, region_time, circuit_time, datast);
}

}  // namespace radecp::integrator
