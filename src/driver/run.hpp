#pragma once
// A whole run: the ten files of a folder, the title and case table, then every case.

#include <filesystem>
#include <ostream>

#include "driver/circuit.hpp"

namespace radecp::driver {

// Runs the six input files of folder, writing the four output files there (from their
// beginning) and the console lines to console. Returns 0 at the normal end; 2 after a
// fatal input error or an output file that cannot be opened, with the message on
// diagnostics and every record written before it kept.
int run(const std::filesystem::path& folder, std::ostream& console, std::ostream& diagnostics,
        const RegionModel& model = {});

}  // namespace radecp::driver
