#pragma once
// The calculation of one region of one passage: start-up phase, then the
// sixth-order backward-differentiation integrator over the residence time.

#include <span>

#include "chemistry/gas.hpp"
#include "chemistry/mechanism.hpp"
#include "input/case.hpp"
#include "integrator/datast.hpp"
#include "integrator/workspace.hpp"
#include "records/outputs.hpp"

namespace radecp::integrator {

// Region-level values prepared by the circuit passage.
struct RegionSetup {
  int region_index = 0;  // 1-based
  double gamma_rate = 0, neutron_rate = 0, alpha_rate = 0;
  double residence_time = 0;
  double region_water_conc = 0;
  double density_ratio = 0;
  std::span<const double> fk, rk;  // the region's rate constants, one per reaction
};

// Where the passage stands, for trace conditions and messages.
struct PassageInfo {
  int case_index = 0;
  int iteration = 0;
  int iteration_limit = 0;
};

// Integrates the region from the state conc (state_count entries) to its outlet state,
// adds the time integrated to circuit_time and fills datast.
void vorn(const input::Case& case_data, const chemistry::Mechanism& mechanism, const RegionSetup& region,
          const PassageInfo& passage, chemistry::GasRel& gas, std::span<double> conc, double& circuit_time,
          Workspace& work, DataSt& datast, Outputs& out);

}  // namespace radecp::integrator
