#pragma once
// The deck check from the command line (`radecp check`), and the warnings a run writes
// before its first case.

#include <optional>
#include <ostream>

#include "driver/options.hpp"

namespace radecp::driver {

// Checks the deck of options.folder, read with the settings of the options (a setting that
// names an entry the deck does not have is an error), and writes every finding to out, errors first, then
// warnings and notes, and a summary line. Returns 2 with errors (or with warnings under
// --strict), 1 with warnings only, 0 otherwise.
int check_command(const RunOptions& options, std::ostream& out);

// Before a run opens its output files: the warnings of the deck check, on diagnostics. A
// deck with errors is left to the run, which stops at the first. Returns 2 when --strict
// stops the run on warnings; nothing when the run goes on.
std::optional<int> check_before_run(const RunOptions& options, std::ostream& diagnostics);

}  // namespace radecp::driver
