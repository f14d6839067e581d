#include "electrodes/reader.hpp"

#include <toml++/toml.h>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <set>

#include "electrodes/shipped.hpp"
#include "reactionset/equation.hpp"
#include "reactionset/toml_file.hpp"
#include "records/freeform.hpp"
#include "records/message.hpp"

namespace radecp::electrodes {

namespace {

using reactionset::fail_at;
using records::InputError;

// The sides of an equation as sorted (species, count) pairs, to compare equations as written in
// any order.
using Side = std::vector<std::pair<std::string, double>>;
Side sorted(const std::vector<reactionset::Term>& terms) {
  Side side;
  for (const reactionset::Term& t : terms) side.emplace_back(t.species, t.count);
  std::sort(side.begin(), side.end());
  return side;
}

struct Known {
  GasCouple couple;
  Side oxidised, reduced;
};

const std::vector<Known>& known_couples() {
  static const std::vector<Known> known{
      {GasCouple::hydrogen, {{"H+", 2}, {"e-", 2}}, {{"H2", 1}}},
      {GasCouple::oxygen, {{"H+", 4}, {"O2", 1}, {"e-", 4}}, {{"H2O", 2}}},
      {GasCouple::peroxide, {{"H+", 2}, {"H2O2", 1}, {"e-", 2}}, {{"H2O", 2}}},
      {GasCouple::oxygen_peroxide, {{"H+", 2}, {"O2", 1}, {"e-", 2}}, {{"H2O2", 1}}},
  };
  return known;
}

constexpr const char* known_text =
    "2 H+ + 2 e- <=> H2, O2 + 4 H+ + 4 e- <=> 2 H2O, H2O2 + 2 H+ + 2 e- <=> 2 H2O or O2 + 2 H+ + 2 e- <=> H2O2";

// The numbers of a table, each checked for its range.
struct Entry {
  const std::string& file;
  const toml::table& table;
  const char* what;  // "electrode 2", "steel"

  const toml::node& node(std::string_view key) const {
    const toml::node* n = table.get(key);
    if (!n) fail_at(file, table, std::string(what) + " has no " + std::string(key));
    return *n;
  }
  double number(std::string_view key, bool (*in_range)(double), const char* range) const {
    const toml::node& n = node(key);
    const auto x = n.value<double>();
    if (!x || !n.is_number() || !std::isfinite(*x) || !in_range(*x)) {
      fail_at(file, n, std::string(what) + ": " + std::string(key) + " must be " + range);
    }
    return *x;
  }
  std::string text(std::string_view key) const {
    const toml::node& n = node(key);
    const auto s = n.value<std::string>();
    if (!s || !n.is_string() || s->empty())
      fail_at(file, n, std::string(what) + ": " + std::string(key) + " must be a text");
    return *s;
  }
  void only(std::initializer_list<std::string_view> keys) const {
    for (auto&& [key, n] : table) {
      if (std::find(keys.begin(), keys.end(), key.str()) != keys.end()) continue;
      std::string list;
      for (std::string_view k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
      fail_at(file, n, std::string(what) + ": unknown key " + records::quote_value(key.str()) + " (" + list + ")");
    }
  }
};

bool positive(double x) { return x > 0; }
bool non_negative(double x) { return x >= 0; }
bool fraction(double x) { return x > 0 && x < 1; }

const toml::table& table_of(const std::string& file, const toml::node& node, const std::string& what) {
  const toml::table* t = node.as_table();
  if (!t) fail_at(file, node, what + " must be a table");
  return *t;
}

CoupleKinetics couple_entry(const std::string& file, const toml::table& t, const std::string& what) {
  const Entry e{file, t, what.c_str()};
  e.only({"equation", "exchange-current", "temperature", "molality", "order", "activation-energy",
          "transfer-coefficient", "source"});
  CoupleKinetics k;
  k.equation = e.text("equation");
  const ParsedHalfReaction half = parse_half_reaction(k.equation);
  if (!half.ok) fail_at(file, e.node("equation"), what + ": " + half.error);
  k.couple = half.couple;
  k.exchange_current = e.number("exchange-current", positive, "a current density in A/m2 above zero");
  k.reference_temperature = e.number("temperature", positive, "a temperature in K above zero");
  k.reference_molality = e.number("molality", positive, "a molality in mol/kg above zero");
  k.order = e.number("order", non_negative, "a reaction order of zero or more");
  k.activation_energy = e.number("activation-energy", non_negative, "an energy in J/mol of zero or more");
  k.transfer_coefficient = e.number("transfer-coefficient", fraction, "between 0 and 1");
  k.source = e.text("source");
  return k;
}

PassiveSteel steel_entry(const std::string& file, const toml::table& t) {
  const Entry e{file, t, "steel"};
  e.only({"passive-current", "temperature", "activation-energy", "source"});
  PassiveSteel s;
  s.current = e.number("passive-current", positive, "a current density in A/m2 above zero");
  s.reference_temperature = e.number("temperature", positive, "a temperature in K above zero");
  s.activation_energy = e.number("activation-energy", non_negative, "an energy in J/mol of zero or more");
  s.source = e.text("source");
  return s;
}

int line_of(const toml::node& node) { return static_cast<int>(node.source().begin.line); }

FlowEntry flow_entry(const std::string& file, const toml::table& t, const std::string& what) {
  const Entry e{file, t, what.c_str()};
  e.only({"number", "hydraulic-diameter", "velocity"});
  const double number = e.number("number", positive, "a region number from 1");
  if (number != std::floor(number) || number > 1e6)
    fail_at(file, e.node("number"), what + ": number must be a region number from 1");
  FlowEntry f{static_cast<int>(number), std::nullopt, std::nullopt, line_of(e.node("number"))};
  if (t.contains("hydraulic-diameter"))
    f.diameter = e.number("hydraulic-diameter", positive, "a length in m above zero");
  if (t.contains("velocity")) f.velocity = e.number("velocity", positive, "a velocity in m/s above zero");
  return f;
}

std::vector<FlowEntry> flow_entries(const std::string& file, const toml::node& node) {
  const toml::array* list = node.as_array();
  if (!list || !list->is_array_of_tables()) fail_at(file, node, "region must be [[region]] tables");
  std::vector<FlowEntry> flows;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string what = "region entry " + std::to_string(i + 1);
    flows.push_back(flow_entry(file, table_of(file, *list->get(i), what), what));
    for (std::size_t j = 0; j + 1 < flows.size(); ++j) {
      if (flows[j].region == flows.back().region)
        fail_at(file, list->get(i)->as_table()->at("number"),
                what + ": region " + std::to_string(flows.back().region) + " appears twice");
    }
  }
  return flows;
}

// The set of a name: a shipped set read as the deck's own would be.
ElectrodeSet shipped(const std::string& name, const std::string& file) {
  const records::ShippedText* set = records::find_shipped(shipped_sets(), name);
  if (!set) {
    const std::vector<std::string> known = records::shipped_names(shipped_sets());
    const std::string nearest = records::nearest_name(name, known);
    std::string list;
    for (const std::string& k : known) list += (list.empty() ? "" : ", ") + k;
    throw InputError(file + ": [electrodes] set " + records::quote_value(name) + " is no shipped electrode set" +
                     (nearest.empty() ? "" : " (did you mean \"" + nearest + "\"?)") +
                     "; shipped: " + (list.empty() ? "none" : list));
  }
  return parse_electrodes(set->text, "shipped electrode set " + name).own;
}

}  // namespace

ElectrodeSet chosen_set(const DeckElectrodes& deck, const std::string& file) {
  return deck.named_set.empty() ? deck.own : shipped(deck.named_set, file);
}

model::CaseElectrodes case_electrodes(const DeckElectrodes& deck, std::span<const model::Region> regions,
                                      const std::string& file) {
  model::CaseElectrodes out;
  out.name = deck.named_set.empty() ? file : deck.named_set;
  out.set = chosen_set(deck, file);
  for (const FlowEntry& f : deck.flows) {
    if (static_cast<std::size_t>(f.region) > regions.size())
      throw InputError(file + ", line " + std::to_string(f.line) + ": [[region]] number " + std::to_string(f.region) +
                       ": the case has " + std::to_string(regions.size()) + " regions");
  }
  for (std::size_t r = 0; r < regions.size(); ++r) {
    const auto stated = std::find_if(deck.flows.begin(), deck.flows.end(),
                                     [&](const FlowEntry& f) { return static_cast<std::size_t>(f.region) == r + 1; });
    const FlowEntry entry = stated == deck.flows.end() ? FlowEntry{} : *stated;
    model::RegionFlow flow;
    flow.default_velocity = !entry.velocity;
    flow.velocity = entry.velocity.value_or(default_velocity);
    flow.default_diameter = !entry.diameter;
    if (entry.diameter) {
      flow.diameter = *entry.diameter;
    } else if (regions[r].SOV > 0) {
      flow.diameter = 4 / regions[r].SOV;  // a pipe: S/V = 4/d
    } else {
      throw InputError(file + ": region " + std::to_string(r + 1) +
                       " has no surface-to-volume ratio (SOV of RT-INPUT.txt) to give its hydraulic diameter; "
                       "state hydraulic-diameter in a [[region]] entry");
    }
    out.flows.push_back(flow);
  }
  return out;
}

ParsedHalfReaction parse_half_reaction(std::string_view equation) {
  // The reader of reaction equations, with "<=>" in the place of its "->".
  std::string text(equation);
  const std::size_t arrow = text.find("<=>");
  if (arrow == std::string::npos || text.find("<=>", arrow + 1) != std::string::npos) {
    return {false, GasCouple::oxygen, "a half-reaction needs one '<=>' between its two sides"};
  }
  text.replace(arrow, 3, "->");
  const reactionset::ParsedEquation parsed = reactionset::parse_equation(text);
  if (!parsed.equation) return {false, GasCouple::oxygen, parsed.error};
  const Side left = sorted(parsed.equation->reactants), right = sorted(parsed.equation->products);
  for (const Known& k : known_couples()) {
    if ((left == k.oxidised && right == k.reduced) || (left == k.reduced && right == k.oxidised)) {
      return {true, k.couple, ""};
    }
  }
  return {false, GasCouple::oxygen,
          "the half-reaction is none whose equilibrium potential thermodynamics gives here (" +
              std::string(known_text) + ")"};
}

DeckElectrodes parse_electrodes(std::string_view content, const std::string& file) {
  const toml::table root = reactionset::parse_toml(content, file);
  DeckElectrodes out;
  const toml::node* named = root.get("electrodes");
  const toml::node* entries = root.get("electrode");
  const toml::node* steel = root.get("steel");
  out.present = named || entries || steel;
  if (const toml::node* flows = root.get("region")) {
    if (!out.present) fail_at(file, *flows, "[[region]] states the flow for an electrode set, and the file has none");
    out.flows = flow_entries(file, *flows);
  }
  if (named) {
    const toml::table& t = table_of(file, *named, "electrodes");
    const Entry e{file, t, "[electrodes]"};
    e.only({"set"});
    out.named_set = e.text("set");
    if (entries)
      fail_at(file, *entries, "[[electrode]] entries beside the set \"" + out.named_set + "\" of [electrodes]");
    if (steel) fail_at(file, *steel, "[steel] beside the set \"" + out.named_set + "\" of [electrodes]");
    return out;
  }
  if (entries) {
    const toml::array* list = entries->as_array();
    if (!list || !list->is_array_of_tables()) fail_at(file, *entries, "electrode must be [[electrode]] tables");
    std::set<GasCouple> seen;
    for (std::size_t i = 0; i < list->size(); ++i) {
      const std::string what = "electrode " + std::to_string(i + 1);
      const toml::table& t = table_of(file, *list->get(i), what);
      out.own.couples.push_back(couple_entry(file, t, what));
      if (!seen.insert(out.own.couples.back().couple).second) {
        fail_at(file, t, what + ": the couple " + out.own.couples.back().equation + " appears twice");
      }
    }
    if (!steel) fail_at(file, *entries, "[[electrode]] entries need a [steel] table with the passive current");
  }
  if (steel) {
    if (!entries) fail_at(file, *steel, "[steel] needs [[electrode]] entries beside it");
    out.own.steel = steel_entry(file, table_of(file, *steel, "steel"));
  }
  return out;
}

}  // namespace radecp::electrodes
