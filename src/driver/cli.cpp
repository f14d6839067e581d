#include "driver/cli.hpp"

#include <CLI/CLI.hpp>
#include <iostream>
#include <string>

namespace radecp::driver {

namespace {

const char* const footer =
    "Exit status: 0 the run ended normally (warnings may have been written), or the check found nothing to report;\n"
    "1 `radecp check` found warnings only; 2 the run stopped, the check found errors (or warnings, with --strict),\n"
    "or the command line is wrong.\n"
    "User guide: docs/user-guide.md in the source tree, share/doc/radecp/user-guide.md under the install prefix.";

// A command-line error as one line of the program's messages.
void report(const CLI::ParseError& e) {
  std::string what = e.what();
  for (char& c : what)
    if (c == '\n') c = ' ';
  std::cerr << "radecp: " << what << " (radecp --help lists the options)\n";
}

}  // namespace

std::variant<RunOptions, int> parse_command_line(int argc, const char* const* argv) {
  CLI::App app{
      "Simulates the radiolysis of coolant water around a circuit of regions and the corrosion potential in "
      "every region.\nReads TITLE-INPUT.txt, RT-INPUT.txt, NodeConnect-k2.txt, REACTIONk-A.txt, GVALUE.txt and "
      "ECP-INPUT.txt and writes REGALL1.DAT, \" OUTPUTF.DAT\", REGALL3.DAT and \" REGALL2.DAT\", and beside them "
      "results.csv, profiles.csv and summary.json.",
      "radecp"};
  app.set_version_flag("--version", std::string("radecp ") + RADECP_VERSION);
  app.footer(footer);
  RunOptions options;
  const char* const folder_help =
      "Folder holding the input files, where the output files are written (default: the current folder)";
  app.add_option("FOLDER", options.folder, folder_help)->check(CLI::ExistingDirectory);
  app.add_flag("--strict", options.strict,
               "Stop with status 2 when the deck check warns, before any output is written");
  app.add_flag("--quiet", options.quiet,
               "One console line per case and a table of the corrosion potentials at the end, instead of the "
               "progress and convergence lines");
  std::string records = "all";
  app.add_option("--records", records,
                 "all: the four record files; results: only OUTPUTF.DAT and REGALL2.DAT (REGALL1.DAT and "
                 "REGALL3.DAT are neither created nor touched)")
      ->check(CLI::IsMember({"all", "results"}))
      ->capture_default_str();
  CLI::App* check = app.add_subcommand(
      "check", "Read the deck as a run does and report what looks wrong, without running it or writing any file");
  check->add_option("FOLDER", options.folder, "Folder holding the input files (default: the current folder)")
      ->check(CLI::ExistingDirectory);
  bool no_export = false;
  app.add_flag("--no-export", no_export, "Leave out the export files results.csv, profiles.csv and summary.json");
  check->add_flag("--strict", options.strict, "Exit with status 2 when the check finds warnings");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version end here with status 0; a bad command line is a usage error.
    if (e.get_exit_code() == 0) return app.exit(e);
    report(e);
    return 2;
  }
  options.export_results = !no_export;
  options.check = check->parsed();
  options.records = records == "results" ? RecordSet::results : RecordSet::all;
  return options;
}

}  // namespace radecp::driver
