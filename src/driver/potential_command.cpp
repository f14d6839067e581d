#include "driver/potential_command.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "electrodes/reader.hpp"
#include "model/facts.hpp"
#include "records/freeform.hpp"
#include "records/input_file.hpp"
#include "records/message.hpp"
#include "water/iapws_ion_product.hpp"
#include "water/if97.hpp"

namespace radecp::driver {

namespace {

// The columns of model::facts::chemistry_columns, in their order.
enum class Column { temperature, o2, h2o2, h2, ph, velocity, diameter, pressure };

struct ColumnName {
  Column column;
  std::string_view name;
  bool required;
};

constexpr std::array<ColumnName, model::facts::chemistry_columns.size()> columns = [] {
  std::array<ColumnName, model::facts::chemistry_columns.size()> out{};
  for (std::size_t k = 0; k < out.size(); ++k)
    out[k] = {static_cast<Column>(k), model::facts::chemistry_columns[k].name,
              model::facts::chemistry_columns[k].required};
  return out;
}();
static_assert(columns.back().column == Column::pressure);

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  while (true) {
    const std::size_t comma = line.find(',');
    out.push_back(trimmed(line.substr(0, comma)));
    if (comma == std::string_view::npos) return out;
    line.remove_prefix(comma + 1);
  }
}

// "temperature_C, O2_ppb, H2O2_ppb and H2_ppb": the required columns, for a message.
std::string required_names() {
  std::vector<std::string_view> names;
  for (const ColumnName& c : columns)
    if (c.required) names.push_back(c.name);
  std::string text;
  for (std::size_t k = 0; k < names.size(); ++k)
    text += (k == 0 ? "" : k + 1 == names.size() ? " and " : ", ") + std::string(names[k]);
  return text;
}

// The columns of the header row, in their order.
std::vector<ColumnName> header(std::string_view line, const std::string& where) {
  std::vector<std::string> known;
  for (const ColumnName& c : columns) known.emplace_back(c.name);
  std::vector<ColumnName> out;
  const std::vector<std::string_view> names = fields(line);
  for (std::size_t k = 0; k < names.size(); ++k) {
    const std::string at = where + ", column " + std::to_string(k + 1) + ": ";
    const auto* found = std::ranges::find(columns, names[k], &ColumnName::name);
    if (found == columns.end()) {
      const std::string nearest = records::nearest_name(std::string(names[k]), known);
      throw records::InputError(at + "unknown column " + records::quote_value(names[k]) +
                                (nearest.empty() ? "" : " (did you mean " + nearest + "?)"));
    }
    if (std::ranges::find(out, found->column, &ColumnName::column) != out.end())
      throw records::InputError(at + "column " + std::string(found->name) + " given twice");
    out.push_back(*found);
  }
  for (const ColumnName& c : columns)
    if (c.required && std::ranges::find(out, c.column, &ColumnName::column) == out.end())
      throw records::InputError(where + ": the header lacks the column " + std::string(c.name) + " (" +
                                required_names() + " are required)");
  return out;
}

// The value of one field, in its range.
double value(std::string_view text, const ColumnName& column, const std::string& at) {
  double v = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
    throw records::InputError(at + records::quote_value(text) + " is not a number");
  const auto refuse = [&](const char* what) { throw records::InputError(at + records::quote_value(text) + what); };
  switch (column.column) {
    case Column::o2:
    case Column::h2o2:
    case Column::h2:
      if (v < 0) refuse(" is below zero");
      break;
    case Column::ph:
      if (v <= 0 || v >= 14) refuse(" is not a pH between 0 and 14");
      break;
    case Column::velocity:
    case Column::diameter:
    case Column::pressure:
      if (v <= 0) refuse(" is not above zero");
      break;
    case Column::temperature:
      break;  // the water formulations say where they end (water_state)
  }
  return v;
}

void assign(Chemistry& row, Column column, double v) {
  switch (column) {
    case Column::temperature:
      row.temperature_c = v;
      break;
    case Column::o2:
      row.o2_ppb = v;
      break;
    case Column::h2o2:
      row.h2o2_ppb = v;
      break;
    case Column::h2:
      row.h2_ppb = v;
      break;
    case Column::ph:
      row.ph = v;
      break;
    case Column::velocity:
      row.velocity = v;
      break;
    case Column::diameter:
      row.diameter = v;
      break;
    case Column::pressure:
      row.pressure_mpa = v;
      break;
  }
}

// The potential of one row; InputError naming the row when it has none.
ecp::SteelPotential row_potential(const electrodes::ElectrodeSet& set, const Chemistry& row,
                                  const ecp::WaterState& state, const std::string& where) {
  const bool peroxide_couple = std::ranges::any_of(set.couples, [](const electrodes::CoupleKinetics& k) {
    return k.couple == electrodes::GasCouple::peroxide || k.couple == electrodes::GasCouple::oxygen_peroxide;
  });
  if (row.h2o2_ppb > 0 && !peroxide_couple)
    throw records::InputError(where + ": H2O2 " + records::number_text("%g", row.h2o2_ppb) +
                              " ppb: the electrode set has no H2O2 couple, so no current of H2O2 can be computed; "
                              "give H2O2_ppb 0 or an [[electrode]] of H2O2");
  ecp::SteelPotential potential = ecp::steel_potential(set, state);
  if (std::isnan(potential.ecp))
    throw records::InputError(where + (row.o2_ppb > 0 || row.h2_ppb > 0 || row.h2o2_ppb > 0
                                           ? ": no corrosion potential was found between the couples' potentials"
                                           : ": neither H2, O2 nor H2O2 is present, so no couple sets a potential"));
  return potential;
}

// The equilibrium potential of the set's couple of a gas at the row, empty where the gas is
// absent or the set has no such couple.
std::string equilibrium_text(const electrodes::ElectrodeSet& set, const ecp::SteelPotential& potential,
                             electrodes::GasCouple gas) {
  for (std::size_t k = 0; k < set.couples.size(); ++k)
    if (set.couples[k].couple == gas && potential.couples[k].i0 > 0)
      return records::number_text("%.12g", potential.couples[k].eq);
  return "";
}

electrodes::ElectrodeSet read_set(const std::filesystem::path& path, std::uintmax_t size_limit) {
  const std::string name = path.string();
  const electrodes::DeckElectrodes read =
      electrodes::parse_electrodes(records::load_input_file(path, name, size_limit), name);
  if (!read.present) throw records::InputError(name + ": no [electrodes], [[electrode]] or [steel] table");
  if (!read.flows.empty())
    throw records::InputError(name + ", line " + std::to_string(read.flows.front().line) +
                              ": [[region]] has no meaning here; the flow of each chemistry is given by its "
                              "velocity_m_s and diameter_m columns");
  return electrodes::chosen_set(read, name);
}

}  // namespace

std::vector<Chemistry> parse_chemistries(std::string_view content, const std::string& file) {
  std::vector<ColumnName> order;
  std::vector<Chemistry> rows;
  int number = 0;
  while (!content.empty()) {
    const std::size_t end = content.find('\n');
    const std::string_view line = trimmed(content.substr(0, end));
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    ++number;
    if (line.empty() || line.front() == '#') continue;
    const std::string where = file + ", line " + std::to_string(number);
    if (order.empty()) {
      order = header(line, where);
      continue;
    }
    const std::vector<std::string_view> values = fields(line);
    if (values.size() != order.size())
      throw records::InputError(where + ": " + std::to_string(values.size()) + " values where the header names " +
                                std::to_string(order.size()) + " columns");
    Chemistry row;
    row.line = number;
    for (std::size_t k = 0; k < values.size(); ++k)
      assign(row, order[k].column,
             value(values[k], order[k],
                   where + ", column " + std::to_string(k + 1) + " (" + std::string(order[k].name) + "): "));
    rows.push_back(row);
  }
  if (rows.empty()) throw records::InputError(file + ": no chemistry rows" + (order.empty() ? " and no header" : ""));
  return rows;
}

ecp::WaterState water_state(const Chemistry& row) {
  ecp::WaterState s;
  s.temperature = row.temperature_c + 273.15;
  s.pressure = row.pressure_mpa ? *row.pressure_mpa * 1e6 : water::if97::saturation_pressure(s.temperature);
  s.density = water::if97::liquid_density(s.temperature, s.pressure);
  s.ph = row.ph ? *row.ph : water::ion_product_pk(s.temperature, s.density) / 2;
  // ug/kg to mol/kg with the molar masses the program converts concentrations with.
  s.h2 = row.h2_ppb * 1e-6 / model::facts::molar_mass("H2");
  s.o2 = row.o2_ppb * 1e-6 / model::facts::molar_mass("O2");
  s.h2o2 = row.h2o2_ppb * 1e-6 / model::facts::molar_mass("H2O2");
  s.flow = {row.velocity, row.diameter};
  return s;
}

int potential_command(const RunOptions& options, std::ostream& out) {
  const electrodes::ElectrodeSet set = read_set(options.potential_electrodes, options.max_input_size);
  const std::string name = options.potential_chemistries.string();
  const std::vector<Chemistry> rows =
      parse_chemistries(records::load_input_file(options.potential_chemistries, name, options.max_input_size), name);
  std::string table = "line,temperature_C,pH,velocity_m_s,diameter_m,eq_H2_V_SHE,eq_O2_V_SHE,ecp_V_SHE\n";
  for (const Chemistry& row : rows) {
    const std::string where = name + ", line " + std::to_string(row.line);
    ecp::WaterState state;
    try {
      state = water_state(row);
    } catch (const std::domain_error& error) {
      throw records::InputError(where + ": " + records::number_text("%g", row.temperature_c) +
                                " degC is outside the water formulations: " + error.what());
    }
    const ecp::SteelPotential potential = row_potential(set, row, state, where);
    table += std::to_string(row.line) + "," + records::number_text("%.10g", row.temperature_c) + "," +
             records::number_text("%.10g", state.ph) + "," + records::number_text("%.10g", row.velocity) + "," +
             records::number_text("%.10g", row.diameter) + "," +
             equilibrium_text(set, potential, electrodes::GasCouple::hydrogen) + "," +
             equilibrium_text(set, potential, electrodes::GasCouple::oxygen) + "," +
             records::number_text("%.12g", potential.ecp) + "\n";
  }
  if (options.potential_output.empty()) {
    out << table;
    return 0;
  }
  std::ofstream file(options.potential_output, std::ios::binary);
  file << table;
  file.close();
  if (!file) throw records::InputError("cannot write \"" + records::escaped(options.potential_output.string()) + "\"");
  return 0;
}

}  // namespace radecp::driver
