#include "driver/cli.hpp"

#include <CLI/CLI.hpp>
#include <string>

namespace radecp::driver {

std::variant<RunOptions, int> parse_command_line(int argc, const char* const* argv) {
  CLI::App app{
      "Simulates the radiolysis of coolant water around a circuit of regions and the corrosion potential in "
      "every region.\nReads TITLE-INPUT.txt, RT-INPUT.txt, NodeConnect-k2.txt, REACTIONk-A.txt, GVALUE.txt and "
      "ECP-INPUT.txt and writes REGALL1.DAT, \" OUTPUTF.DAT\", REGALL3.DAT and \" REGALL2.DAT\", and beside them "
      "results.csv, profiles.csv and summary.json."};
  app.set_version_flag("--version", std::string("radecp ") + RADECP_VERSION);
  RunOptions options;
  app.add_option("FOLDER", options.folder,
                 "Folder holding the input files, where the output files are written "
                 "(default: the current folder)")
      ->check(CLI::ExistingDirectory);
  bool no_export = false;
  app.add_flag("--no-export", no_export, "Leave out the export files results.csv, profiles.csv and summary.json");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version end here with status 0; a bad command line is a usage error.
    return app.exit(e) == 0 ? 0 : 2;
  }
  options.export_results = !no_export;
  return options;
}

}  // namespace radecp::driver
