#pragma once
// What the two phases of a region calculation share.

#include <ostream>
#include <span>

#include "chemistry/derivative.hpp"
#include "chemistry/gas.hpp"
#include "input/case.hpp"
#include "integrator/vorn.hpp"
#include "integrator/workspace.hpp"

namespace radecp::integrator {

struct RegionRun {
  const input::Case& case_data;
  const chemistry::RegionChemistry& chem;
  const RegionSetup& region;
  const PassageInfo& passage;
  chemistry::GasRel& gas;
  Workspace& work;
  std::ostream& trace;  // REGALL1.DAT

  bool last_passage() const { return passage.iteration == passage.iteration_limit; }
};

// Start-up phase: 601 explicit Euler steps from the inlet state, filling the history
// tables of the integrator every 100 steps; writes the start-up trace in the last passage.
// Returns the region time at its end.
double initcalc(RegionRun& run, std::span<double> conc, double circuit_time);

// Integrator from the end of the start-up to the residence time; fills datast and adds
// the region time to circuit_time.
void bdfnewton(RegionRun& run, std::span<double> conc, double region_time, double& circuit_time, DataSt& datast);

}  // namespace radecp::integrator
