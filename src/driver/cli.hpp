#pragma once
// The command line of the program.

#include <variant>

#include "driver/options.hpp"

namespace radecp::driver {

// The options of a run, or the exit status when the command line ends the program
// (--help and --version: 0; a bad command line: 2, with the message written).
std::variant<RunOptions, int> parse_command_line(int argc, const char* const* argv);

}  // namespace radecp::driver
