#pragma once
// What the command line asks of a run.

#include <filesystem>

#include "accuracy/compare.hpp"
#include "adaptive/options.hpp"

namespace radecp::driver {

enum class IntegratorKind { fixed, adaptive };

struct RunOptions {
  std::filesystem::path folder = ".";  // the six input files; the output files are written here too
  IntegratorKind integrator = IntegratorKind::fixed;
  adaptive::Options adaptive{};  // the adaptive integrator, also when it checks the fixed-step scheme
  bool check_accuracy = false;  // the fixed-step run, every region also integrated adaptively
  accuracy::Limits accuracy{};
};

}  // namespace radecp::driver
