#include "driver/cli.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "input/overrides.hpp"
#include "records/message.hpp"

namespace radecp::driver {

namespace {

const char* const footer =
    "Exit status:\n"
    "  0    the run ended and every case holds usable results (warnings may have been written), or the check found\n"
    "       nothing to report\n"
    "  1    `radecp check` found warnings only\n"
    "  2    the run stopped at an input, output or memory fault, or the deck check found errors (or warnings, with\n"
    "       --strict), or the command line is wrong; every record written before the stop is kept\n"
    "  3    the run ended, but some case holds non-finite or diverged results: standard error names the cases and\n"
    "       regions, summary.json says \"finished-with-failures\"\n"
    "  130  interrupted by SIGINT; 143 by SIGTERM (at the end of a region; the records up to there are kept)\n"
    "User guide: docs/user-guide.md in the source tree, share/doc/radecp/user-guide.md under the install prefix.";

// A command-line error as one short line of the program's messages, whatever the values it
// quotes hold.
void report(const CLI::ParseError& e) {
  std::string what = e.what();
  while (!what.empty() && what.back() == '\n') what.pop_back();
  what = records::escaped(what);
  constexpr std::size_t longest = 300;
  if (what.size() > longest) what = what.substr(0, longest) + "…";
  std::cerr << "radecp: " << what << " (radecp --help lists the options)\n";
}

// The long option names of app and its subcommands, with their dashes.
std::vector<std::string> long_options(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::Option* option : app.get_options())
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
    for (std::string& name : long_options(*sub)) names.push_back(std::move(name));
  return names;
}

// What the parser would misread: an option of no known name (taken for the folder, or the
// value of the option before it), and --set NAME VALUE (the value taken for the folder).
void refuse_misreadings(const CLI::App& app, int argc, const char* const* argv) {
  const std::vector<std::string> known = long_options(app);
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") return;
    if (!arg.starts_with("--")) continue;
    const std::string name(arg.substr(0, arg.find('=')));
    if (std::ranges::find(known, name) == known.end()) {
      const std::string nearest = records::nearest_name(name, known);
      throw CLI::ParseError(
          "unknown option " + records::quote_value(name) + (nearest.empty() ? "" : " (did you mean " + nearest + "?)"),
          CLI::ExitCodes::ExtrasError);
    }
    if (arg.size() == name.size() + 1)  // --NAME= : the parser would take the next word for the value
      throw CLI::ParseError(records::escaped(arg) +
                                " gives no value: write the value after the equals sign, or leave " +
                                records::escaped(name) + " out",
                            CLI::ExitCodes::ValidationError);
    if (name != "--set") continue;
    const bool inline_value = arg.size() > name.size();
    const std::string_view value = inline_value ? arg.substr(name.size() + 1) : i + 1 < argc ? argv[i + 1] : "";
    if (value.empty() || value.find('=') != std::string_view::npos) continue;
    const std::string second = !inline_value && i + 2 < argc ? argv[i + 2] : "VALUE";
    throw CLI::ParseError("--set takes NAME=VALUE as one word: write --set " +
                              records::escaped(value.substr(0, records::quote_limit)) + "=" +
                              records::escaped(std::string_view(second).substr(0, records::quote_limit)),
                          CLI::ExitCodes::ValidationError);
  }
}

// The loosest tolerances whose results are worth having: beyond them the adaptive integrator
// takes errors of whole percents (rtol) or steps over the radical concentrations (atol).
constexpr double loosest_rtol = 1e-3;
constexpr double loosest_atol = 1e-10;  // mol/L

// Tolerances beyond the loosest are refused, or with --force let through with a warning.
void refuse_loose_tolerances(const adaptive::Tolerances& tolerances, bool force) {
  const auto shown = [](double value) { return records::number_text("%g", value); };
  std::string loose;
  const auto add = [&](const std::string& what) { loose += (loose.empty() ? "" : " and ") + what; };
  if (tolerances.rtol > loosest_rtol) add("--rtol " + shown(tolerances.rtol) + " is above 1e-3");
  if (tolerances.atol > loosest_atol) add("--atol " + shown(tolerances.atol) + " is above 1e-10 mol/L");
  for (const adaptive::SpeciesTolerance& own : tolerances.species_atol)
    if (own.atol > loosest_atol)
      add("--species-atol " + std::string(own.species.trimmed()) + "=" + shown(own.atol) + " is above 1e-10 mol/L");
  if (loose.empty()) return;
  if (!force)
    throw CLI::ValidationError(loose +
                               ", where the results of the adaptive integrator are not to be trusted; add "
                               "--force to run with it anyway");
  std::cerr << "radecp: warning: " << loose << "; the results may be off by more than the tolerances promise\n";
}

// NAME=ATOL of --species-atol: a species name of up to 5 characters and a positive number.
adaptive::SpeciesTolerance parse_species_atol(const std::string& text) {
  const std::size_t equals = text.find('=');
  double atol = 0;
  if (equals != std::string::npos && equals > 0 && equals <= Name::width) {
    const char* first = text.data() + equals + 1;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, atol);
    if (error == std::errc() && end == last && atol > 0 && std::isfinite(atol))
      return {Name::of(std::string_view(text).substr(0, equals)), atol};
  }
  throw CLI::ValidationError("--species-atol " + records::quote_value(text) +
                             ": NAME=ATOL expected, a species name of up to 5 characters and a positive number");
}

// A finite number above zero, the whole text.
const CLI::Validator positive_number(
    [](std::string& text) -> std::string {
      double value = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      if (error == std::errc() && end == text.data() + text.size() && value > 0 && std::isfinite(value)) return {};
      return records::quote_value(text) + " is not a positive number";
    },
    "POSITIVE");

// A number that counts from 1 (a case, a region), the whole text.
const CLI::Validator counting_number(
    [](std::string& text) -> std::string {
      int value = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      if (error == std::errc() && end == text.data() + text.size() && value >= 1) return {};
      return records::quote_value(text) + " is not a whole number from 1";
    },
    "NUMBER");

// A size before its unit is read: digits only, no sign (a "-1" would wrap around to the
// largest size).
const CLI::Validator unsigned_size(
    [](std::string& text) -> std::string {
      const std::size_t start = text.find_first_not_of(" \t");
      if (start != std::string::npos && std::isdigit(static_cast<unsigned char>(text[start]))) return {};
      return records::quote_value(text) + " is not a size (a number of bytes, or with a unit: 64MB, 2GB)";
    },
    "SIZE");

// A size in bytes once read: above zero and small enough for any buffer the program makes
// (1 PB; a text of more digits than that overflows to the largest size or beyond).
const CLI::Validator sensible_size(
    [](std::string& text) -> std::string {
      constexpr std::uintmax_t largest = std::uintmax_t{1} << 50;
      std::uintmax_t bytes = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bytes);
      if (error == std::errc() && end == text.data() + text.size() && bytes > 0 && bytes <= largest) return {};
      return records::quote_value(text) + " bytes is not a size between 1 byte and 1PB";
    },
    "SIZE");

// The settings of --set, each NAME=VALUE or NAME*=FACTOR (input/overrides.hpp).
// model.NAME=VALUE chooses the model (input/model_settings.hpp).
input::Overrides parse_settings(const std::vector<std::string>& texts) {
  std::vector<input::Setting> settings;
  std::vector<input::ModelSetting> model_settings;
  for (const std::string& text : texts) {
    if (text.starts_with("model."))
      model_settings.push_back(input::parse_model_setting(text));
    else
      settings.push_back(input::parse_setting(text));
  }
  return input::Overrides(std::move(settings), std::move(model_settings));
}

// --cases: numbers and ranges separated by commas (2,5 or 1-4,9), each case from 1; the cases
// ascending, each once. The ranges are merged before any is expanded, so the list never holds
// more than the largest case number allows, however many ranges the text repeats.
std::vector<int> parse_cases(const std::string& text) {
  const auto fail = [&](const std::string& why) -> std::vector<int> {
    throw CLI::ValidationError("--cases " + records::quote_value(text) + ": " + why);
  };
  constexpr int largest = 1'000'000;  // far beyond any table of cases
  std::vector<std::pair<int, int>> ranges;
  std::string_view rest = text;
  while (true) {
    const std::string_view piece = rest.substr(0, rest.find(','));
    const std::size_t dash = piece.find('-');
    int first = 0, last = 0;
    const auto number = [&](std::string_view digits, int& value) {
      const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
      return !digits.empty() && error == std::errc() && end == digits.data() + digits.size() && value >= 1 &&
             value <= largest;
    };
    if (!number(piece.substr(0, dash), first) ||
        !number(dash == std::string_view::npos ? piece : piece.substr(dash + 1), last))
      return fail("case numbers from 1 and ranges such as 2,5 or 1-4 expected");
    if (last < first) return fail("a range from " + std::to_string(first) + " down to " + std::to_string(last));
    ranges.emplace_back(first, last);
    if (piece.size() == rest.size()) break;
    rest.remove_prefix(piece.size() + 1);
  }
  std::ranges::sort(ranges);
  std::vector<int> cases;
  for (const auto& [first, last] : ranges)
    for (int k = std::max(first, cases.empty() ? first : cases.back() + 1); k <= last; ++k) cases.push_back(k);
  return cases;
}

const std::map<std::string, IntegratorKind> integrators{{"fixed", IntegratorKind::fixed},
                                                        {"adaptive", IntegratorKind::adaptive}};

const CLI::Validator integrator_name(
    [](std::string& text) -> std::string {
      return integrators.contains(text) ? std::string()
                                        : "unknown integrator " + records::quote_value(text) + " (fixed or adaptive)";
    },
    "fixed|adaptive");

}  // namespace

std::variant<RunOptions, int> parse_command_line(int argc, const char* const* argv) {
  CLI::App app{
      "Simulates the radiolysis of coolant water around a circuit of regions and the corrosion potential in "
      "every region.\nReads TITLE-INPUT.txt, RT-INPUT.txt, NodeConnect-k2.txt, REACTIONk-A.txt, GVALUE.txt and "
      "ECP-INPUT.txt and writes REGALL1.DAT, \" OUTPUTF.DAT\", REGALL3.DAT and \" REGALL2.DAT\", and beside them "
      "results.csv, profiles.csv, regions.csv and summary.json.",
      "radecp"};
  app.set_version_flag("--version", std::string("radecp ") + RADECP_VERSION);
  app.footer(footer);
  RunOptions options;
  const char* const folder_help =
      "Folder holding the input files, where the output files are written unless --out names another (default: "
      "the current folder)";
  app.add_option("FOLDER", options.folder, folder_help)->check(CLI::ExistingDirectory);
  const auto* out =
      app.add_option("--out", options.out,
                     "Write every output file into this folder (made when missing); the deck folder is only read")
          ->type_name("DIR");
  std::vector<std::string> settings;
  app.add_option("--set", settings,
                 "Replace a value of the deck as it is read: NAME=VALUE, or NAME*=FACTOR to multiply it, e.g. "
                 "case.3.injected_h2_ppb=400, reaction.*.forward_k*=2 (repeatable; the user guide lists the names)")
      ->allow_extra_args(false)
      ->type_name("NAME=VALUE");
  app.add_flag("--strict", options.strict,
               "Stop with status 2 when the deck check warns, before any output is written");
  app.add_flag("--quiet", options.quiet,
               "One console line per case and a table of the corrosion potentials at the end, instead of the "
               "progress and convergence lines");
  std::string records = "all";
  app.add_option("--records", records,
                 "all: the four record files; results: only OUTPUTF.DAT and REGALL2.DAT (REGALL1.DAT and "
                 "REGALL3.DAT are neither created nor touched); none: no record file")
      ->check(CLI::IsMember({"all", "results", "none"}))
      ->capture_default_str();
  std::string cases;
  const auto* cases_option =
      app.add_option("--cases", cases,
                     "Run only these cases of the deck, each from its own initial state (not from the state the case "
                     "before leaves): 2,5 or 1-4,9")
          ->type_name("LIST");
  CLI::App* check = app.add_subcommand(
      "check", "Read the deck as a run does and report what looks wrong, without running it or writing any file");
  check->add_option("FOLDER", options.folder, "Folder holding the input files (default: the current folder)")
      ->check(CLI::ExistingDirectory);
  CLI::App* list = app.add_subcommand(
      "settings", "List every value of the deck that --set may name, as NAME=VALUE lines, without running it");
  list->add_option("FOLDER", options.folder, "Folder holding the input files (default: the current folder)")
      ->check(CLI::ExistingDirectory);
  list->fallthrough();  // --set after the subcommand
  CLI::App* facts =
      app.add_subcommand("facts",
                         "Print the facts the program shares with its tools (molar masses, convergence tolerance, the "
                         "input files, the fields of a deck with units and meanings) as JSON");
  bool facts_json = false;
  facts->add_flag("--json", facts_json, "JSON on standard output (the one format)")->required();
  CLI::App* chemistry =
      app.add_subcommand("chemistry",
                         "Print the reaction set and G-values of the deck (deck.toml, or the legacy files) as a table "
                         "with the rate constants at 25, 100, 200, 285 and 300 degC");
  chemistry->add_option("FOLDER", options.folder, "Folder holding the deck (default: the current folder)")
      ->check(CLI::ExistingDirectory);
  CLI::App* convert =
      app.add_subcommand("convert", "Write the chemistry of a legacy deck (REACTIONk-A.txt, GVALUE.txt) as deck.toml");
  convert->add_option("FOLDER", options.folder, "Folder holding the legacy deck (default: the current folder)")
      ->check(CLI::ExistingDirectory);
  convert->add_option("--to", options.convert_to, "Write this file instead of deck.toml in the deck folder")
      ->type_name("FILE");
  CLI::App* polarization = app.add_subcommand(
      "polarization",
      "Run the deck to the end of a case and write the Evans diagram of a region (every electrode reaction's current "
      "and the total against the potential, the equilibrium and corrosion potentials) as "
      "polarization-case-N-region-R.csv");
  polarization->add_option("FOLDER", options.folder, "Folder holding the deck (default: the current folder)")
      ->check(CLI::ExistingDirectory);
  polarization->add_option("--case", options.polarization_case, "The case (from 1)")
      ->check(counting_number)
      ->capture_default_str();
  polarization->add_option("--region", options.polarization_region, "The region (from 1)")
      ->check(counting_number)
      ->required();
  polarization->fallthrough();  // --set, --integrator, --out after the subcommand
  CLI::App* potential = app.add_subcommand(
      "potential",
      "Write the corrosion potential of the steel in each row of a chemistries CSV file (temperature_C, O2_ppb, "
      "H2O2_ppb, H2_ppb; optional pH, velocity_m_s (default 1), diameter_m (default 0.1), pressure_MPa (default: "
      "saturation)) without radiolysis, with the electrodes of a TOML file ([[electrode]] and [steel] tables, or "
      "[electrodes] set = \"NAME\" of a shipped set), as CSV");
  potential->add_option("ELECTRODES", options.potential_electrodes, "The TOML file of the electrodes")
      ->required()
      ->check(CLI::ExistingFile);
  potential->add_option("CHEMISTRIES", options.potential_chemistries, "The CSV file of the chemistries")
      ->required()
      ->check(CLI::ExistingFile);
  potential->add_option("--to", options.potential_output, "Write this CSV file instead of standard output")
      ->type_name("FILE");
  bool no_export = false;
  auto* no_export_flag = app.add_flag(
      "--no-export", no_export, "Leave out the export files results.csv, profiles.csv, regions.csv and summary.json");
  std::vector<std::string> export_files;
  app.add_option("--export", export_files,
                 "The export files to write besides summary.json: results, profiles, regions, separated by commas "
                 "(default: all three)")
      ->delimiter(',')
      ->allow_extra_args(false)
      ->check(CLI::IsMember({"results", "profiles", "regions"}))
      ->excludes(no_export_flag)
      ->type_name("LIST");
  check->add_flag("--strict", options.strict, "Exit with status 2 when the check finds warnings");
  check->fallthrough();  // --set after the subcommand
  std::string integrator = "fixed";
  app.add_option("--integrator", integrator,
                 "fixed: the fixed-step scheme (default); adaptive: the error-controlled BDF solver")
      ->check(integrator_name);
  adaptive::Tolerances& tolerances = options.adaptive.tolerances;
  const auto* rtol = app.add_option("--rtol", tolerances.rtol, "Relative tolerance of the adaptive integrator")
                         ->check(positive_number)
                         ->capture_default_str();
  const auto* atol = app.add_option("--atol", tolerances.atol, "Absolute tolerance of the adaptive integrator, mol/L")
                         ->check(positive_number)
                         ->capture_default_str();
  std::vector<std::string> species_atols;
  const auto* species_atol =
      app.add_option("--species-atol", species_atols,
                     "An absolute tolerance of its own for one species, mol/L: NAME=ATOL, e.g. e-=1e-24 (repeatable)")
          ->allow_extra_args(false)
          ->type_name("NAME=ATOL");
  bool force = false;
  app.add_flag("--force", force,
               "Run with an --rtol above 1e-3 or an --atol above 1e-10 mol/L, where the adaptive integrator's "
               "results are not to be trusted (a warning says so)");
  auto* check_accuracy = app.add_flag("--check-accuracy", options.check_accuracy,
                                      "Run the fixed-step scheme and integrate every region adaptively as well; writes "
                                      "accuracy.csv and reports the deviations on standard error");
  app.add_option("--accuracy-floor", options.accuracy.floor,
                 "Values below it (mol/L) are left out of the accuracy report")
      ->check(positive_number)
      ->capture_default_str()
      ->needs(check_accuracy);
  app.add_option("--accuracy-threshold", options.accuracy.threshold,
                 "Regions whose relative deviation exceeds it are named in the accuracy report")
      ->check(positive_number)
      ->capture_default_str()
      ->needs(check_accuracy);
  // Sizes in bytes or with a unit: 64MB, 2GB (units of 1024).
  app.add_option("--max-input-size", options.max_input_size, "Refuse input files larger than this (default 64MB)")
      ->transform(CLI::AsSizeValue(false))
      ->transform(unsigned_size)
      ->check(sensible_size);
  app.add_option("--max-work-memory", options.max_work_memory,
                 "Stop a case whose work buffers would need more memory than this (default 2GB)")
      ->transform(CLI::AsSizeValue(false))
      ->transform(unsigned_size)
      ->check(sensible_size);
  try {
    refuse_misreadings(app, argc, argv);
    app.parse(argc, argv);
    options.integrator = integrators.at(integrator);
    const bool adaptive_used = options.integrator == IntegratorKind::adaptive || options.check_accuracy;
    for (const std::string& text : species_atols) tolerances.species_atol.push_back(parse_species_atol(text));
    if (!adaptive_used && (rtol->count() > 0 || atol->count() > 0 || species_atol->count() > 0))
      throw CLI::ValidationError("--rtol, --atol and --species-atol",
                                 "apply to the adaptive integrator only: add --integrator "
                                 "adaptive or --check-accuracy");
    refuse_loose_tolerances(tolerances, force);
    if (out->count() > 0 && options.out.empty())
      throw CLI::ValidationError("--out",
                                 "names no folder (an empty name); leave --out out to write into the deck folder");
    if (options.check_accuracy && options.integrator == IntegratorKind::adaptive)
      throw CLI::ValidationError("--check-accuracy", "checks the fixed-step scheme; leave out --integrator adaptive");
    options.overrides = parse_settings(settings);
    if (cases_option->count() > 0) options.cases = parse_cases(cases);
    if (!export_files.empty()) {
      const auto named = [&](const char* name) { return std::ranges::find(export_files, name) != export_files.end(); };
      options.export_files = {named("results"), named("profiles"), named("regions")};
    }
  } catch (const CLI::ParseError& e) {
    // --help and --version end here with status 0; a bad command line is a usage error.
    if (e.get_exit_code() == 0) return app.exit(e);
    report(e);
    return 2;
  } catch (const input::SettingError& e) {
    std::cerr << "radecp: " << e.what() << '\n';  // the message names the setting
    return 2;
  }
  options.export_results = !no_export;
  options.check = check->parsed();
  options.list_settings = list->parsed();
  options.show_facts = facts->parsed();
  options.show_chemistry = chemistry->parsed();
  options.convert = convert->parsed();
  options.polarization = polarization->parsed();
  options.potential = potential->parsed();
  options.records = records == "results" ? RecordSet::results : records == "none" ? RecordSet::none : RecordSet::all;
  return options;
}

}  // namespace radecp::driver
