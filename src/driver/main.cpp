// radecp: radiation chemistry of reactor coolant water around a circuit of regions and
// the corrosion potential in every region.

#include <iostream>
#include <variant>

#include "driver/check_command.hpp"
#include "driver/cli.hpp"
#include "driver/run.hpp"

int main(int argc, char** argv) {
  const auto parsed = radecp::driver::parse_command_line(argc, argv);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  const auto& options = std::get<radecp::driver::RunOptions>(parsed);
  if (options.check) return radecp::driver::check_command(options, std::cout);
  return radecp::driver::run(options, std::cout, std::cerr);
}
