#pragma once
// Where the records of a run go: the four output files, the console and the
// diagnostics stream. The numeric core writes through these references only and
// never opens a file itself.

#include <ostream>

namespace radecp {

struct Outputs {
  std::ostream& regall1;      // "REGALL1.DAT": start-up and integrator trace
  std::ostream& outputf;      // " OUTPUTF.DAT": input echo and region results
  std::ostream& regall3;      // "REGALL3.DAT": corrosion-potential details
  std::ostream& regall2;      // " REGALL2.DAT": region results
  std::ostream& console;      // standard output: progress and convergence lines
  std::ostream& diagnostics;  // standard error: warnings such as a diverged integration
};

}  // namespace radecp
