#include "ecp/ecpcal.hpp"

namespace radecp::ecp {

// Stand-in until the corrosion-potential model lands.
double ecpcal(const input::Case&, int, std::span<const double>, std::vector<double>&, const integrator::DataSt&,
              const integrator::PassageInfo&, Outputs&) {
  return 0.0;
}

}  // namespace radecp::ecp
