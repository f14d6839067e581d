#pragma once
// How far a fixed-step value lies from the adaptive value of the same state entry.

namespace radecp::accuracy {

struct Limits {
  double floor = 1e-12;     // mol/L; values below it in magnitude are negligible
  double threshold = 1e-3;  // relative deviations above it are reported
};

// The deviation of the fixed-step value from the adaptive one, relative to the adaptive
// value: |fixed - adaptive| / max(|adaptive|, floor). When both values are below the floor
// the deviation is 0: they agree within it. A value above the floor against one below it
// is therefore measured against the floor, so a fixed-step value that should be negligible
// shows as a large deviation. NaN when either value is NaN.
double relative_deviation(double fixed, double adaptive, double floor);

// Whether the deviation of an entry counts for the report: either value reaches the floor.
bool above_floor(double fixed, double adaptive, double floor);

}  // namespace radecp::accuracy
