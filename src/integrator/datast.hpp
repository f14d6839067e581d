#pragma once

namespace radecp::integrator {

// Summary of the last region integrated.
struct DataSt {
  double region_time = 0;   // time reached in the region (s)
  double ho_ratio = 0;      // H/O balance ratio of the outlet state
  double charge_ratio = 0;  // charge balance ratio of the outlet state
  int region_index = 0;     // region number (1-based, as written)
  int step_count = 0;       // integrator steps taken
  int newton_count = 0;     // Newton iterations of the last step (0 when no step was taken)
};

}  // namespace radecp::integrator
