#include "reactionset/model_table.hpp"

#include <toml++/toml.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "reactionset/toml_file.hpp"
#include "records/freeform.hpp"
#include "records/message.hpp"

namespace radecp::reactionset {

namespace {

using records::InputError;

// " (did you mean "model"?)" when name is one slip from a name of known, else empty.
std::string did_you_mean(std::string_view name, const std::vector<std::string>& known) {
  const std::string nearest = records::nearest_name(name, known);
  return nearest.empty() ? std::string() : " (did you mean " + records::quote_value(nearest) + "?)";
}

std::string text(const std::string& file, const toml::node& node, std::string_view key) {
  const auto value = node.value<std::string>();
  if (!value || !node.is_string()) fail_at(file, node, "model." + std::string(key) + " must be a string");
  return *value;
}

void read_entry(const std::string& file, std::string_view key, const toml::node& node, model::ModelChoice& choice) {
  if (key == model::water_key) {
    const std::string value = text(file, node, key);
    const auto water = model::water_model(value);
    if (!water)
      fail_at(file, node, "model.water must be \"legacy\" or \"iapws\"" + did_you_mean(value, {"legacy", "iapws"}));
    choice.water = *water;
  } else if (key == model::electrode_key) {
    const std::string value = text(file, node, key);
    const auto electrode = model::electrode_model(value);
    if (!electrode)
      fail_at(
          file, node,
          "model.electrode must be \"legacy\" or \"butler-volmer\"" + did_you_mean(value, {"legacy", "butler-volmer"}));
    choice.electrode = *electrode;
  } else if (key == model::pressure_key) {
    const auto mpa = node.value<double>();
    if (!mpa || !node.is_number() || !std::isfinite(*mpa) || !(*mpa > 0))
      fail_at(file, node, "model.pressure-MPa must be a pressure in MPa above zero");
    choice.pressure = *mpa * 1e6;
    choice.pressure_from = file + ", line " + std::to_string(node.source().begin.line);
  } else {
    const std::vector<std::string> keys{std::string(model::water_key), std::string(model::electrode_key),
                                        std::string(model::pressure_key)};
    fail_at(file, node,
            "unknown key " + records::quote_value(key) + " in [model]" + did_you_mean(key, keys) +
                " (water, electrode or pressure-MPa)");
  }
}

// "reaction, gvalues, model or reactions".
std::string deck_table_list() {
  std::string list;
  for (std::size_t i = 0; i < deck_tables.size(); ++i)
    list.append(i == 0 ? "" : i + 1 == deck_tables.size() ? " or " : ", ").append(deck_tables[i]);
  return list;
}

}  // namespace

model::DeckModel parse_deck_model(std::string_view content, const std::string& file) {
  const toml::table root = parse_toml(content, file);
  for (auto&& [key, node] : root) {
    if (std::ranges::find(deck_tables, key.str()) != deck_tables.end()) continue;
    const std::vector<std::string> known(deck_tables.begin(), deck_tables.end());
    fail_at(file, node,
            "unknown " + std::string(node.is_table() || node.is_array_of_tables() ? "table " : "entry ") +
                records::quote_value(key.str()) + did_you_mean(key.str(), known) + " (" + deck_table_list() + ")");
  }
  model::DeckModel deck;
  deck.from_file = true;
  if (const toml::node* set = root.get("reactions"); set && set->is_string())
    deck.chemistry = *set->value<std::string>();
  else if (root.get("reaction"))
    deck.chemistry = file;
  if (const toml::node* m = root.get("model")) {
    const toml::table* t = m->as_table();
    if (!t) fail_at(file, *m, "model must be a table");
    for (auto&& [key, node] : *t) read_entry(file, key.str(), node, deck.choice);
  }
  return deck;
}

}  // namespace radecp::reactionset
