#pragma once
// The settings of a run (--set) against the deck: the check before a run, and the list of
// every value a setting may name (`radecp settings`).

#include <ostream>

#include "driver/options.hpp"

namespace radecp::driver {

// Before a run opens its output files: every setting names an entry the deck has. The deck
// is read once with its echoes discarded; throws input::SettingError naming the first
// setting that does not fit. A deck that cannot be read is left to the run.
void check_settings(const RunOptions& options);

// `radecp settings`: reads the deck of options.folder with the settings of the options and
// writes a line "# reaction N: A + B -> C" per reaction, then one line NAME=VALUE per value a
// setting may name, as the run would use it. Returns
// 0, or 2 with the message on diagnostics when the deck cannot be read or a setting does not
// fit it.
int settings_command(const RunOptions& options, std::ostream& out, std::ostream& diagnostics);

}  // namespace radecp::driver
