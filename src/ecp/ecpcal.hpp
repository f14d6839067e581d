#pragma once
// The corrosion potential of a region from its outlet state.

#include <span>
#include <vector>

#include "input/case.hpp"
#include "integrator/datast.hpp"
#include "integrator/vorn.hpp"
#include "records/outputs.hpp"

namespace radecp::ecp {

// Returns the corrosion potential (V against the standard hydrogen electrode) of the
// region region_index (0-based) whose outlet state is conc. ecp_conc holds the
// concentrations of the IECPE species; it is kept by the caller across regions,
// passages and cases (at least 50 entries, zero at the start of the run).
double ecpcal(const input::Case& case_data, int region_index, std::span<const double> conc,
              std::vector<double>& ecp_conc, const integrator::DataSt& datast,
              const integrator::PassageInfo& passage, Outputs& out);

}  // namespace radecp::ecp
