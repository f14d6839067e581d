#pragma once
// What the command line asks of a run.

#include <filesystem>

namespace radecp::driver {

struct RunOptions {
  std::filesystem::path folder = ".";  // the six input files; the output files are written here too
  bool export_results = true;          // results.csv, profiles.csv and summary.json beside the records
};

}  // namespace radecp::driver
