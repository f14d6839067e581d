#include "export/summary.hpp"

#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>
#include <string>

#include "model/deck_fields.hpp"
#include "model/facts.hpp"

namespace radecp::exports {

namespace {

using json = nlohmann::ordered_json;  // keys in the order written

json number(double value) { return std::isfinite(value) ? json(value) : json(nullptr); }

json optional_number(const std::optional<double>& value) { return value ? number(*value) : json(nullptr); }

const char* status_name(RunStatus status) {
  switch (status) {
    case RunStatus::running:
      return "running";
    case RunStatus::finished:
      return "finished";
    case RunStatus::finished_with_failures:
      return "finished-with-failures";
    case RunStatus::stopped:
      return "stopped";
  }
  return "";
}

json closure_values(const std::array<std::string, 3>& names, const std::array<double, 3>& values) {
  json object = json::object();
  for (std::size_t q = 0; q < names.size(); ++q) object[names[q]] = number(values[q]);
  return object;
}

json failure_json(int case_number, const CaseFailureInfo& failure) {
  return {{"case", case_number}, {"regions", failure.regions}, {"reason", failure.reason}};
}

json case_json(const CaseSummary& c) {
  const model::CaseValues& v = c.values;
  json closures = json::array();
  for (const ClosureChange& closure : c.closures) {
    closures.push_back({{"passage", closure.passage},
                        {"after_mol_L", closure_values(c.closure_names, closure.after)},
                        {"before_mol_L", closure_values(c.closure_names, closure.before)},
                        {"relative_change", closure_values(c.closure_names, closure.change)}});
  }
  json regions = json::array();
  for (const RegionSummary& r : c.regions) {
    regions.push_back(
        {{"region", r.region},
         {"H2_ppb", number(r.h2_ppb)},
         {"O2_ppb", number(r.o2_ppb)},
         {"H2O2_ppb", number(r.h2o2_ppb)},
         {"ecp_V_SHE", number(r.ecp)},
         {"temperature_K", number(r.temperature)},
         {"residence_time_s", number(r.residence_time)},
         {"dose_rate_Gy_s",
          {{"gamma", number(r.gamma_rate)}, {"neutron", number(r.neutron_rate)}, {"alpha", number(r.alpha_rate)}}},
         {"water_density_kg_L", number(r.water_density)}});
  }
  return {{"case", c.case_number},
          {"values",
           {{"boron_ppm", number(v[0])},
            {"lithium_ppm", number(v[1])},
            {"O2_ppb", number(v[2])},
            {"H2_ppb", number(v[3])},
            {"H2O2_ppb", number(v[4])},
            {"injected_H2_ppb", number(v[5])}}},
          {"passages", c.passages},
          {"end", case_end_name(c.end)},
          {"converged", c.end == model::CaseEnd::converged},
          {"last_relative_change",
           c.closures.empty() ? json(nullptr) : closure_values(c.closure_names, c.closures.back().change)},
          {"closures", closures},
          {"regions", regions},
          {"failure", c.failure ? failure_json(c.case_number, *c.failure) : json(nullptr)}};
}

// The shared facts the Python package reads instead of repeating them.
json facts_object() {
  json masses = json::object();
  for (const model::facts::MolarMass& m : model::facts::molar_masses) masses[std::string(m.species)] = m.grams_per_mol;
  return {{"molar_mass_g_per_mol", masses},
          {"convergence_tolerance", model::facts::convergence_tolerance},
          {"ecp_criterion_V_SHE", model::facts::ecp_criterion}};
}

// The electrode set of deck.toml: its name, where its equilibrium potentials come from, whether
// the run takes it, and the flow of each region of the first case with the defaults named.
json electrodes_json(const model::DeckModel& m) {
  json regions = json::array();
  for (std::size_t r = 0; r < m.electrodes->flows.size(); ++r) {
    const model::RegionFlow& f = m.electrodes->flows[r];
    regions.push_back({{"region", r + 1},
                       {"velocity_m_s", number(f.velocity)},
                       {"velocity_from", f.default_velocity ? "default" : "deck.toml"},
                       {"hydraulic_diameter_m", number(f.diameter)},
                       {"hydraulic_diameter_from", f.default_diameter ? "4/SOV" : "deck.toml"}});
  }
  return {{"set", m.electrodes->name},
          {"in_effect", m.choice.electrode == model::ElectrodeModel::butler_volmer},
          {"equilibrium_potentials", model::thermodynamic_potentials},
          {"regions", regions}};
}

json model_json(const model::DeckModel& m) {
  json out = {{"water", model::name(m.choice.water)},
              {"electrode", model::name(m.choice.electrode)},
              {"pressure_MPa", m.choice.pressure ? number(*m.choice.pressure / 1e6) : json(nullptr)},
              {"chemistry", m.chemistry},
              {"deck_toml", m.from_file}};
  if (m.electrodes) out["electrodes"] = electrodes_json(m);
  return out;
}

}  // namespace

const char* case_end_name(model::CaseEnd end) {
  switch (end) {
    case model::CaseEnd::converged:
      return "converged";
    case model::CaseEnd::iteration_limit:
      return "iteration_limit";
    case model::CaseEnd::open_circuit:
      return "open_circuit";
  }
  return "";
}

std::string summary_json(const RunSummary& s) {
  json inputs = json::array();
  for (const InputDigest& input : s.info.inputs)
    inputs.push_back({{"file", input.file}, {"sha256", input.sha256 ? json(*input.sha256) : json(nullptr)}});
  json settings = json::array();
  for (const SettingInfo& setting : s.info.settings) {
    settings.push_back(
        {{"name", setting.name}, {"operation", setting.multiply ? "multiply" : "set"}, {"value", setting.value}});
  }
  json cases = json::array();
  json failures = json::array();
  for (const CaseSummary& c : s.cases) {
    cases.push_back(case_json(c));
    if (c.failure) failures.push_back(failure_json(c.case_number, *c.failure));
  }
  const json document = {
      {"format", summary_format},
      {"format_version", summary_format_version},
      {"program", "radecp"},
      {"program_version", s.info.program_version},
      {"status", status_name(s.status)},
      {"message", s.message.empty() ? json(nullptr) : json(s.message)},
      {"failures", failures},
      {"deck", s.info.deck},
      {"title", s.title},
      {"inputs", inputs},
      {"settings", settings},
      {"integrator",
       {{"name", s.info.integrator.name},
        {"relative_tolerance", optional_number(s.info.integrator.relative_tolerance)},
        {"absolute_tolerance", optional_number(s.info.integrator.absolute_tolerance)}}},
      {"model", model_json(s.info.model)},
      {"started", s.info.started},
      {"selected_cases", s.info.selected_cases.empty() ? json(nullptr) : json(s.info.selected_cases)},
      {"files", s.info.files},
      {"wall_time_s", number(s.wall_time)},
      {"facts", facts_object()},
      {"cases", cases}};
  // Invalid UTF-8 in a title word or a species name is replaced rather than refused.
  return document.dump(1, ' ', false, json::error_handler_t::replace) + '\n';
}

template <class Entry, std::size_t N>
json field_table(const std::array<model::DeckField<Entry>, N>& fields) {
  json table = json::array();
  for (const model::DeckField<Entry>& f : fields)
    table.push_back({{"name", f.name}, {"unit", f.unit}, {"meaning", f.meaning}});
  return table;
}

std::string facts_json() {
  json reaction = field_table(model::reaction_fields);
  const model::FieldFacts& factor = model::reaction_factor;
  reaction.push_back({{"name", factor.name}, {"unit", factor.unit}, {"meaning", factor.meaning}});
  json files = json::array();
  for (const std::string_view name : model::facts::input_files) files.push_back(name);
  json chemistry_columns = json::array();
  for (const model::facts::ChemistryColumn& c : model::facts::chemistry_columns)
    chemistry_columns.push_back({{"name", c.name}, {"required", c.required}});
  const json document = {{"facts", facts_object()},
                         {"input_files", files},
                         {"chemistry_columns", chemistry_columns},
                         {"deck_fields",
                          {{"case", field_table(model::case_fields)},
                           {"region", field_table(model::region_fields)},
                           {"reaction", reaction},
                           {"gvalue", field_table(model::gvalue_fields)},
                           {"electrode", field_table(model::electrode_fields)}}}};
  return document.dump(1) + '\n';
}

double ppb(double concentration, double molar_mass, double water_density) {
  return concentration * molar_mass / water_density * 1e6;
}

std::string iso_utc(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  return {text, std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc)};
}

}  // namespace radecp::exports
