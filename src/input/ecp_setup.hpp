#pragma once
// ECP-INPUT.txt: the set-up of the corrosion-potential calculation.

#include "input/case.hpp"
#include "records/freeform.hpp"
#include "records/outputs.hpp"

namespace radecp::input {

// Reads the whole file with its echo to OUTPUTF.DAT, REGALL3.DAT and the console.
// A pH target AAH0 that is not one of the IECPE names stops the case right after
// the record that shows it.
EcpSetup read_ecp_setup(records::FreeFormReader& reader, Outputs& out);

}  // namespace radecp::input
