// radecp: radiation chemistry of reactor coolant water around a circuit of regions and
// the corrosion potential in every region.

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <string>

#include "driver/run.hpp"

int main(int argc, char** argv) {
  CLI::App app{
      "Simulates the radiolysis of coolant water around a circuit of regions and the corrosion potential in "
      "every region.\nReads TITLE-INPUT.txt, RT-INPUT.txt, NodeConnect-k2.txt, REACTIONk-A.txt, GVALUE.txt and "
      "ECP-INPUT.txt and writes REGALL1.DAT, \" OUTPUTF.DAT\", REGALL3.DAT and \" REGALL2.DAT\"."};
  app.set_version_flag("--version", std::string("radecp ") + RADECP_VERSION);
  radecp::driver::RunOptions options;
  app.add_option("FOLDER", options.folder,
                 "Folder holding the input files, where the output files are written "
                 "(default: the current folder)")
      ->check(CLI::ExistingDirectory);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version end here with status 0; a bad command line is a usage error.
    return app.exit(e) == 0 ? 0 : 2;
  }
  return radecp::driver::run(options, std::cout, std::cerr);
}
