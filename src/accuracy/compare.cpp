#include "accuracy/compare.hpp"

#include <algorithm>
#include <cmath>

namespace radecp::accuracy {

bool above_floor(double fixed, double adaptive, double floor) {
  return std::abs(fixed) >= floor || std::abs(adaptive) >= floor;
}

double relative_deviation(double fixed, double adaptive, double floor) {
  if (std::isnan(fixed) || std::isnan(adaptive)) return std::nan("");
  if (!above_floor(fixed, adaptive, floor)) return 0.0;
  return std::abs(fixed - adaptive) / std::max(std::abs(adaptive), floor);
}

}  // namespace radecp::accuracy
