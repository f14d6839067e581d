#pragma once
// ECP-INPUT.txt: the set-up of the corrosion-potential calculation.

#include <cstddef>
#include <limits>
#include <optional>
#include <string>

#include "input/overrides.hpp"
#include "model/case.hpp"
#include "records/freeform.hpp"
#include "records/outputs.hpp"

namespace radecp::input {

// Why electrode reaction number (1-based) names an ECP species position outside the
// table of a setup with ecp_species_count names; nothing when it does not.
std::optional<std::string> electrode_position_problem(const model::ElectrodeReaction& reaction, int number,
                                                      std::size_t ecp_species_count);

// Reads the whole file with its echo to OUTPUTF.DAT, REGALL3.DAT and the console, the
// electrode reactions as the settings leave them. A pH target AAH0 that is not one of the
// IECPE names stops the case right after the record that shows it; so does an ECP species
// table of more than species_limit names.
model::EcpSetup read_ecp_setup(records::FreeFormReader& reader, Outputs& out,
                               std::size_t species_limit = std::numeric_limits<std::size_t>::max(),
                               const Overrides& overrides = {});

}  // namespace radecp::input
