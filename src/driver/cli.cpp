#include "driver/cli.hpp"

#include <CLI/CLI.hpp>
#include <string>

namespace radecp::driver {

std::variant<RunOptions, int> parse_command_line(int argc, const char* const* argv) {
  CLI::App app{
      "Simulates the radiolysis of coolant water around a circuit of regions and the corrosion potential in "
      "every region.\nReads TITLE-INPUT.txt, RT-INPUT.txt, NodeConnect-k2.txt, REACTIONk-A.txt, GVALUE.txt and "
      "ECP-INPUT.txt and writes REGALL1.DAT, \" OUTPUTF.DAT\", REGALL3.DAT and \" REGALL2.DAT\"."};
  app.set_version_flag("--version", std::string("radecp ") + RADECP_VERSION);
  RunOptions options;
  app.add_option("FOLDER", options.folder,
                 "Folder holding the input files, where the output files are written "
                 "(default: the current folder)")
      ->check(CLI::ExistingDirectory);
  // Sizes in bytes or with a unit: 64MB, 2GB (units of 1024).
  app.add_option("--max-input-size", options.max_input_size,
                 "Refuse input files larger than this (default 64MB)")
      ->transform(CLI::AsSizeValue(false));
  app.add_option("--max-work-memory", options.max_work_memory,
                 "Stop a case whose work buffers would need more memory than this (default 2GB)")
      ->transform(CLI::AsSizeValue(false));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version end here with status 0; a bad command line is a usage error.
    return app.exit(e) == 0 ? 0 : 2;
  }
  return options;
}

}  // namespace radecp::driver
