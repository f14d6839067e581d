#include "integrator/vorn.hpp"

namespace radecp::integrator {

// Stand-in until the integration lands: the region passes its inlet through unchanged.
void vorn(const input::Case&, const chemistry::Mechanism&, const RegionSetup& region, const PassageInfo&,
          chemistry::GasRel&, std::span<double>, double& circuit_time, Workspace&, DataSt& datast, Outputs&) {
  datast = DataSt{};
  datast.region_index = region.region_index;
  datast.region_time = region.residence_time;
  circuit_time += region.residence_time;
}

}  // namespace radecp::integrator
