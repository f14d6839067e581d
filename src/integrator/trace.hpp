#pragma once
// Records of the integrator trace in REGALL1.DAT.

#include <ostream>
#include <span>

#include "input/case.hpp"
#include "integrator/balance.hpp"
#include "integrator/workspace.hpp"

namespace radecp::integrator {

struct TracePoint {
  double trace_time = 0;
  double region_time = 0;
  int region_index = 0;  // 1-based
  int step = 0;
  int newton_count = 0;
};

// Column titles of the trace: "Time", "Time", "NODE", "Count2,Newton", the state names,
// "H/ORatio,ChargeRatio".
void write_startup_header(std::ostream& os, const input::Case& case_data, Workspace& work);

// A start-up record: the point, a literal 0 for the Newton count, the species and the four
// gas entries of conc, and the ratios.
void write_startup_record(std::ostream& os, const TracePoint& point, std::span<const double> conc,
                          const BalanceRatios& ratios, Workspace& work);

// An integrator record: the point, the whole state conc, and the ratios.
void write_step_record(std::ostream& os, const TracePoint& point, std::span<const double> conc,
                       const BalanceRatios& ratios, Workspace& work);

}  // namespace radecp::integrator
