#pragma once
// What the command line asks of a run.

#include <cstdint>
#include <filesystem>

#include "input/case_size.hpp"
#include "records/input_file.hpp"

namespace radecp::driver {

struct RunOptions {
  std::filesystem::path folder = ".";  // the six input files; the output files are written here too
  std::uintmax_t max_input_size = records::default_input_size_limit;   // bytes of one input file
  std::uintmax_t max_work_memory = input::default_work_memory_limit;  // bytes of the work buffers of a case
};

}  // namespace radecp::driver
