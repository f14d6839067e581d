#pragma once
// The run summary (summary.json): what was run, with what, and the main results of every
// case, as plain data and its JSON text.

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "model/case.hpp"
#include "model/choice.hpp"
#include "model/sink.hpp"

namespace radecp::exports {

inline constexpr const char* summary_format = "radecp-summary";
inline constexpr int summary_format_version = 1;

// The region integrator of the run and its tolerances (none for the fixed-step scheme).
struct IntegratorInfo {
  std::string name;
  std::optional<double> relative_tolerance, absolute_tolerance;
};

struct InputDigest {
  std::string file;
  std::optional<std::string> sha256;  // lowercase hex; none when the file could not be read
};

// A value of the deck replaced (or multiplied) for the run.
struct SettingInfo {
  std::string name;  // "region.7.gamma_dose_rate"
  bool multiply = false;
  double value = 0;
};

// What is known before the first case.
struct RunInfo {
  std::string program_version;
  std::string deck;  // the folder of the input files
  std::vector<InputDigest> inputs;
  std::vector<SettingInfo> settings;  // in the order given
  IntegratorInfo integrator;
  model::DeckModel model;                 // the water and electrode models and the chemistry data set
  std::string started;                    // UTC, ISO 8601
  std::vector<int> selected_cases;        // the cases run, ascending; empty: every case of the deck
  std::vector<std::string> files;         // the export files written, summary.json included
  std::vector<std::string> region_names;  // from region-names.txt of the deck; empty when it has none
};

// A region of the last passage of a case.
struct RegionSummary {
  int region = 0;  // 1-based
  double h2_ppb = 0, o2_ppb = 0, h2o2_ppb = 0;
  double h2_mol_l = 0, o2_mol_l = 0, h2o2_mol_l = 0;
  double reference_ph = 0;  // at 293 K, as the corrosion potential takes it
  double ecp = 0;           // V against SHE
  double temperature = 0, residence_time = 0;
  double gamma_rate = 0, neutron_rate = 0, alpha_rate = 0;  // Gy/s, as read
  double water_density = 0;                                 // kg/L
};

// The loop closure after one passage, in the order of model::Convergence.
struct ClosureChange {
  int passage = 0;
  std::array<double, 3> after{}, before{}, change{};
};

// Why the last passage of a case holds failed results (model::CaseFailure).
struct CaseFailureInfo {
  std::vector<int> regions;  // 1-based, ascending
  std::string reason;
};

struct CaseSummary {
  int case_number = 0;
  model::CaseValues values{};
  int passages = 0;
  model::CaseEnd end = model::CaseEnd::open_circuit;
  std::array<std::string, 3> closure_names;
  std::vector<ClosureChange> closures;  // one per passage; none in an open circuit
  std::vector<RegionSummary> regions;
  std::optional<CaseFailureInfo> failure;  // none for a sound case
};

// "converged", "iteration_limit" or "open_circuit".
const char* case_end_name(model::CaseEnd end);

// finished_with_failures: the run reached its end, but some case holds failed results.
enum class RunStatus { running, finished, finished_with_failures, stopped };

struct RunSummary {
  RunInfo info;
  std::string title;
  std::vector<CaseSummary> cases;  // the cases ended so far
  RunStatus status = RunStatus::running;
  std::string message;   // why the run stopped, or the summary of the failed cases
  double wall_time = 0;  // s
};

// The JSON text of the summary, indented, ending with a line break. Values that are not
// finite numbers become null.
std::string summary_json(const RunSummary& summary);

// The shared facts and the field table of a deck as a JSON document (`radecp facts --json`):
// "facts" as summary.json carries it, "input_files", "chemistry_columns" (name and whether it is
// required, of a chemistries file of `radecp potential`), then "deck_fields" with the name, unit
// and meaning of every value a setting may name, per table.
std::string facts_json();

// The time in UTC as in 2024-05-01T09:30:00Z.
std::string iso_utc(std::chrono::system_clock::time_point time);

// Mass concentration (ppb) of a concentration (mol/L) of molar mass molar_mass (g/mol) in
// water of density water_density (kg/L): the inverse of the conversion of the case values.
double ppb(double concentration, double molar_mass, double water_density);

}  // namespace radecp::exports
