#pragma once
// The list of every value a setting (--set) may name: `radecp settings`.

#include <ostream>

#include "driver/options.hpp"

namespace radecp::driver {

// `radecp settings`: reads the deck of options.folder with the settings of the options and
// writes a line "# reaction N: A + B -> C" per reaction, then one line NAME=VALUE per value a
// setting may name, as the run would use it. Returns
// 0, or 2 with the message on diagnostics when the deck cannot be read or a setting does not
// fit it.
int settings_command(const RunOptions& options, std::ostream& out, std::ostream& diagnostics);

}  // namespace radecp::driver
