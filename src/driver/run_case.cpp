#include "driver/run_case.hpp"

#include <algorithm>

namespace radecp::driver {

void run_case(const input::Case& data, int case_number, int iteration_limit, const input::Title& title, RunState& state,
              Outputs& out, const RegionModel& model) {
  const SpeciesIndex species = find_species(data);
  const std::vector<Name> names = state_names(data);
  load_initial_state(data, state.c);
  if (state.ecp_conc.size() < data.files.ecp.IECPE.size()) state.ecp_conc.resize(data.files.ecp.IECPE.size(), 0.0);

  const CircuitCase circuit{data, names, species, case_number, iteration_limit};
  run_circuit(circuit, title, {state.c, state.ecp_conc}, model, out);
}

}  // namespace radecp::driver
