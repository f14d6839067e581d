#include "reactionset/deck_file.hpp"

#include <toml++/toml.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "reactionset/balance.hpp"
#include "reactionset/data_sets.hpp"
#include "reactionset/equation.hpp"
#include "reactionset/model_table.hpp"
#include "reactionset/rates.hpp"
#include "reactionset/toml_file.hpp"
#include "records/freeform.hpp"
#include "records/input_file.hpp"
#include "records/message.hpp"

namespace radecp::reactionset {

namespace {

using records::InputError;

struct Context {
  const std::string& file;
  std::string entry;  // "reaction 3 (\"e- + H2O2 -> OH + OH-\")": what the messages name
};

[[noreturn]] void fail(const Context& c, const toml::node& node, const std::string& what) {
  fail_at(c.file, node, c.entry + ": " + what);
}

void only_keys(const Context& c, const toml::table& t, std::initializer_list<std::string_view> allowed) {
  for (auto&& [key, node] : t)
    if (std::find(allowed.begin(), allowed.end(), key.str()) == allowed.end())
      fail(c, node, "unknown key " + records::quote_value(key.str()));
}

const toml::node& required(const Context& c, const toml::table& t, std::string_view key) {
  const toml::node* n = t.get(key);
  if (!n) fail(c, t, "missing " + std::string(key));
  return *n;
}

double number(const Context& c, const toml::node& n, std::string_view what) {
  const auto x = n.value<double>();
  if (!x || !n.is_number() || !std::isfinite(*x)) fail(c, n, std::string(what) + " is no finite number");
  return *x;
}

double non_negative(const Context& c, const toml::node& n, std::string_view what) {
  const double x = number(c, n, what);
  if (x < 0) fail(c, n, std::string(what) + " cannot be negative");
  return x;
}

double positive(const Context& c, const toml::node& n, std::string_view what) {
  const double x = number(c, n, what);
  if (!(x > 0)) fail(c, n, std::string(what) + " must be positive");
  return x;
}

std::string text(const Context& c, const toml::node& n, std::string_view what) {
  const auto s = n.value<std::string>();
  if (!s || !n.is_string()) fail(c, n, std::string(what) + " is no string");
  return *s;
}

// An id: a name a setting (reaction.ID.factor) and reverse-of can take, neither empty nor a
// number, which would name another reaction by its place.
std::string identifier(const Context& c, const toml::node& n, std::string_view what) {
  const std::string id = text(c, n, what);
  if (id.empty()) fail(c, n, std::string(what) + " is empty");
  double x = 0;
  const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), x);
  if (error == std::errc() && end == id.data() + id.size())
    fail(c, n,
         std::string(what) + " " + records::quote_value(id) +
             " looks like a number, which names a reaction by its place: give a name that is no number");
  return id;
}

std::vector<double> numbers(const Context& c, const toml::node& n, std::string_view what) {
  const toml::array* a = n.as_array();
  if (!a || a->empty()) fail(c, n, std::string(what) + " is no list of numbers");
  std::vector<double> x;
  for (const toml::node& e : *a) x.push_back(number(c, e, what));
  return x;
}

Polynomial polynomial(const Context& c, const toml::node& n, std::string_view what) {
  const toml::table* t = n.as_table();
  if (!t || t->size() != 1)
    fail(c, n, std::string(what) + " must be a table with one of celsius, kelvin or inverse-kelvin");
  const auto entry = *t->begin();
  const toml::key& key = entry.first;
  const toml::node& coefficients = entry.second;
  Polynomial p;
  if (key.str() == "celsius")
    p.variable = Variable::celsius;
  else if (key.str() == "kelvin")
    p.variable = Variable::kelvin;
  else if (key.str() == "inverse-kelvin")
    p.variable = Variable::inverse_kelvin;
  else
    fail(c, coefficients,
         std::string(what) + ": " + records::quote_value(key.str()) + " is none of celsius, kelvin or inverse-kelvin");
  p.coefficients = numbers(c, coefficients, what);
  return p;
}

std::array<double, 2> kelvin_range(const Context& c, const toml::node& valid) {
  const std::vector<double> range = numbers(c, valid, "valid");
  if (range.size() != 2 || !(range[0] > 0) || !(range[0] < range[1]))
    fail(c, valid, "valid must be [lowest, highest] temperature in kelvin");
  return {range[0], range[1]};
}

Log10Polynomial log10_polynomial(const Context& c, const toml::table& t) {
  return {numbers(c, required(c, t, "a"), "a"), kelvin_range(c, required(c, t, "valid"))};
}

// pieces = [{ a = [...], valid = [...] }, ...], in rising order of temperature.
Log10Pieces log10_pieces(const Context& c, const toml::node& n) {
  const toml::array* list = n.as_array();
  if (!list || list->size() < 2 || !list->is_array_of_tables())
    fail(c, n, "pieces must be a list of at least two { a = [...], valid = [...] } tables");
  Log10Pieces law;
  for (const toml::node& entry : *list) {
    const toml::table& piece = *entry.as_table();
    only_keys(c, piece, {"a", "valid"});
    law.pieces.push_back(log10_polynomial(c, piece));
    if (law.pieces.size() > 1 && law.pieces.back().valid_kelvin[0] < law.pieces.end()[-2].valid_kelvin[1])
      fail(c, entry, "pieces must follow in rising order of temperature without overlapping");
  }
  return law;
}

std::vector<std::string> constant_names(const Context& c, const toml::node& n, std::string_view what) {
  const toml::array* a = n.as_array();
  if (!a || a->empty()) fail(c, n, std::string(what) + " must be a list of names of constants");
  std::vector<std::string> list;
  for (const toml::node& e : *a) list.push_back(text(c, e, what));
  return list;
}

Equilibrium equilibrium(const Context& c, const toml::table& t) {
  only_keys(c, t, {"law", "reverse-of", "pK", "molal", "times", "over"});
  Equilibrium e{identifier(c, required(c, t, "reverse-of"), "reverse-of"), {}, true, {}, {}};
  if (t.contains("times") || t.contains("over")) {
    if (t.contains("pK") || t.contains("molal"))
      fail(c, t, "an equilibrium takes either pK and molal, or times and over naming constants");
    if (const toml::node* n = t.get("times")) e.times = constant_names(c, *n, "times");
    if (const toml::node* n = t.get("over")) e.over = constant_names(c, *n, "over");
    return e;
  }
  const toml::node& molal = required(c, t, "molal");
  if (!molal.is_boolean()) fail(c, molal, "molal must be true or false");
  e.pK = polynomial(c, required(c, t, "pK"), "pK");
  e.molal = *molal.value<bool>();
  return e;
}

RateLaw rate_law(const Context& c, const toml::node& n, bool allow_equilibrium) {
  const toml::table* t = n.as_table();
  if (!t) fail(c, n, "a rate must be a table with a law");
  const std::string law = text(c, required(c, *t, "law"), "law");
  if (law == "arrhenius") {
    only_keys(c, *t, {"law", "k", "temperature", "activation-energy", "valid"});
    Arrhenius a{non_negative(c, required(c, *t, "k"), "k"), positive(c, required(c, *t, "temperature"), "temperature"),
                number(c, required(c, *t, "activation-energy"), "activation-energy")};
    if (const toml::node* valid = t->get("valid")) a.valid_kelvin = kelvin_range(c, *valid);
    return a;
  }
  if (law == "log10-polynomial") {
    if (const toml::node* pieces = t->get("pieces")) {
      only_keys(c, *t, {"law", "pieces"});
      return log10_pieces(c, *pieces);
    }
    only_keys(c, *t, {"law", "a", "valid", "pieces"});
    return log10_polynomial(c, *t);
  }
  if (law == "equilibrium" && allow_equilibrium) return equilibrium(c, *t);
  fail(c, n,
       "law " + records::quote_value(law) + " is none of arrhenius, log10-polynomial" +
           (allow_equilibrium ? ", equilibrium" : " (a reverse rate)"));
}

Equation equation(const Context& c, const toml::node& n, std::string& written) {
  written = text(c, n, "equation");
  const ParsedEquation parsed = parse_equation(written);
  if (!parsed.equation) fail(c, n, parsed.error);
  const std::vector<std::string> unknown = unknown_species(*parsed.equation);
  if (!unknown.empty()) fail(c, n, records::quote_value(unknown.front()) + " is no species formula");
  const std::string off = imbalance(*parsed.equation);
  if (!off.empty()) fail(c, n, "unbalanced, " + off);
  return *parsed.equation;
}

// The entries of a table in the order the file writes them (a table iterates by key).
std::vector<std::pair<const toml::key*, const toml::node*>> in_file_order(const toml::table& t) {
  std::vector<std::pair<const toml::key*, const toml::node*>> entries;
  for (auto&& [key, value] : t) entries.emplace_back(&key, &value);
  const auto position = [](const auto& entry) {
    const toml::source_position p = entry.first->source().begin;
    return std::pair(p.line, p.column);
  };
  std::stable_sort(entries.begin(), entries.end(),
                   [&](const auto& a, const auto& b) { return position(a) < position(b); });
  return entries;
}

bool names(const std::vector<Term>& side, std::string_view species) {
  return std::any_of(side.begin(), side.end(), [&](const Term& t) { return t.species == species; });
}

std::vector<std::pair<std::string, double>> rate_orders(const Context& c, const toml::node& n, const Equation& e) {
  const toml::table* t = n.as_table();
  if (!t) fail(c, n, "orders must be a table of species and exponents");
  std::vector<std::pair<std::string, double>> orders;
  for (const auto& [key, value] : in_file_order(*t)) {
    const std::string_view name = key->str();
    const bool left = names(e.reactants, name), right = names(e.products, name);
    if (!left && !right) fail(c, *value, "orders: " + records::quote_value(name) + " is not in the equation");
    if (left && right) fail(c, *value, "orders: " + records::quote_value(name) + " is on both sides");
    const double x = number(c, *value, "an order");
    if (x < 0) fail(c, *value, "orders: an exponent cannot be negative");
    orders.emplace_back(std::string(name), x);
  }
  return orders;
}

Reaction reaction(const std::string& file, const toml::node& n, std::size_t number) {
  Context c{file, "reaction " + std::to_string(number)};
  const toml::table* t = n.as_table();
  if (!t) fail(c, n, "must be a table");
  only_keys(c, *t, {"id", "equation", "rate", "reverse", "factor", "orders", "surface", "source"});
  Reaction r;
  r.line = static_cast<int>(n.source().begin.line);
  r.equation = equation(c, required(c, *t, "equation"), r.text);
  c.entry += " (" + records::quote_value(r.text) + ")";
  if (const toml::node* id = t->get("id")) r.id = identifier(c, *id, "id");
  r.rate = rate_law(c, required(c, *t, "rate"), true);
  if (const toml::node* reverse = t->get("reverse")) r.reverse = rate_law(c, *reverse, false);
  if (const toml::node* factor = t->get("factor")) r.factor = positive(c, *factor, "factor");
  if (const toml::node* orders = t->get("orders")) r.orders = rate_orders(c, *orders, r.equation);
  if (const toml::node* surface = t->get("surface")) {
    if (!surface->is_boolean()) fail(c, *surface, "surface must be true or false");
    r.surface = *surface->value<bool>();
    if (r.surface && !std::holds_alternative<Arrhenius>(r.rate))
      fail(c, *surface, "surface = true needs an arrhenius rate (the wall term takes its activation energy)");
  }
  r.source = text(c, required(c, *t, "source"), "source");
  return r;
}

bool same_side(std::vector<Term> a, std::vector<Term> b) {
  const auto by_name = [](const Term& x, const Term& y) { return x.species < y.species; };
  std::sort(a.begin(), a.end(), by_name);
  std::sort(b.begin(), b.end(), by_name);
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const Term& x, const Term& y) { return x.species == y.species && x.count == y.count; });
}

// Ids unique; every equilibrium names an earlier or later reaction, not an equilibrium,
// whose equation it reverses, and constants of the file.
void link_equilibria(const Chemistry& chemistry, const toml::array& entries) {
  for (std::size_t i = 0; i < chemistry.reactions.size(); ++i) {
    const Reaction& r = chemistry.reactions[i];
    const Context c{chemistry.file, "reaction " + std::to_string(i + 1) + " (" + records::quote_value(r.text) + ")"};
    if (!r.id.empty() && reaction_index(chemistry, r.id) != i)
      fail(c, *entries.get(i), "id " + records::quote_value(r.id) + " is already taken by an earlier reaction");
    const auto* eq = std::get_if<Equilibrium>(&r.rate);
    if (!eq) continue;
    const std::size_t f = reaction_index(chemistry, eq->forward);
    if (f == chemistry.reactions.size())
      fail(c, *entries.get(i), "reverse-of names no reaction: " + records::quote_value(eq->forward));
    const Reaction& forward = chemistry.reactions[f];
    if (std::holds_alternative<Equilibrium>(forward.rate))
      fail(c, *entries.get(i), "reverse-of names an equilibrium; it must name a reaction with a rate of its own");
    for (const auto* list : {&eq->times, &eq->over})
      for (const std::string& name : *list)
        if (constant_index(chemistry, name) == chemistry.constants.size()) {
          std::vector<std::string> known;
          for (const NamedConstant& k : chemistry.constants) known.push_back(k.name);
          const std::string near = records::nearest_name(name, known);
          fail(c, *entries.get(i),
               "names no constant of [constants]: " + records::quote_value(name) +
                   (near.empty() ? "" : " (did you mean " + records::quote_value(near) + "?)"));
        }
    if (!same_side(forward.equation.reactants, r.equation.products) ||
        !same_side(forward.equation.products, r.equation.reactants))
      fail(c, *entries.get(i), "is not the reverse of " + records::quote_value(forward.text));
  }
}

Yields yields(const std::string& file, const std::string& kind, const toml::node& n,
              const std::vector<std::string>& species) {
  Context c{file, "gvalues." + kind};
  if (std::find(radiation_kinds.begin(), radiation_kinds.end(), kind) == radiation_kinds.end())
    fail(c, n, "no kind of radiation (gamma, neutron or alpha)");
  const toml::table* t = n.as_table();
  if (!t) fail(c, n, "must be a table");
  only_keys(c, *t, {"source", "balanced", "yields"});
  Yields y{kind, text(c, required(c, *t, "source"), "source"), {}, true, static_cast<int>(n.source().begin.line)};
  if (const toml::node* balanced = t->get("balanced")) {
    if (!balanced->is_boolean()) fail(c, *balanced, "balanced must be true or false");
    y.balanced = *balanced->value<bool>();
  }
  const toml::node& list = required(c, *t, "yields");
  const toml::table* entries = list.as_table();
  if (!entries) fail(c, list, "yields must be a table of species");
  for (const auto& [key, value] : in_file_order(*entries)) {
    const std::string name(key->str());
    const Context at{file, c.entry + " " + records::quote_value(name)};
    if (std::find(species.begin(), species.end(), name) == species.end())
      fail(at, *value, "no equation names this species");
    if (!redox_equivalents(name)) fail(at, *value, "a yield needs a species made of H and O");
    const int line = static_cast<int>(value->source().begin.line);
    if (value->is_table())
      y.species.push_back({name, polynomial(at, *value, "yield"), line});
    else
      y.species.push_back({name, number(at, *value, "yield"), line});
  }
  // The fits hold from 20 to 350 degC; the yields must keep the water's redox and charge there,
  // unless the file states that they do not.
  for (double t_c = 20; y.balanced && t_c <= 350; t_c += 5) {
    const double T = t_c + celsius_zero;
    const double off = redox_balance(y, T).relative();
    if (std::abs(off) > redox_tolerance) {
      std::ostringstream what;
      what << "the yields are not balanced in redox at " << t_c << " degC: reducing exceeds oxidising by " << off * 100
           << " % (at most " << redox_tolerance * 100 << " %; balanced = false accepts yields known to be unbalanced)";
      fail(c, n, what.str());
    }
    const double charge = charge_balance(y, T);
    if (std::abs(charge) > redox_tolerance * std::max(1.0, redox_balance(y, T).reducing)) {
      std::ostringstream what;
      what << "the yields carry a net charge of " << charge << " per 100 eV at " << t_c << " degC";
      fail(c, n, what.str());
    }
  }
  return y;
}

// [constants]: "NAME" = { pK = { celsius = [...] }, valid = [lowest, highest], source = "..." }.
std::vector<NamedConstant> named_constants(const std::string& file, const toml::node& n) {
  const toml::table* t = n.as_table();
  if (!t) fail_at(file, n, "constants must be a table of named equilibrium constants");
  std::vector<NamedConstant> constants;
  for (const auto& [key, value] : in_file_order(*t)) {
    const Context c{file, "constants." + records::quote_value(key->str())};
    const toml::table* entry = value->as_table();
    if (!entry) fail(c, *value, "must be a table with pK and source");
    only_keys(c, *entry, {"pK", "valid", "source"});
    NamedConstant k;
    k.name = key->str();
    k.pK = polynomial(c, required(c, *entry, "pK"), "pK");
    k.line = static_cast<int>(value->source().begin.line);
    if (const toml::node* valid = entry->get("valid")) k.valid_kelvin = kelvin_range(c, *valid);
    k.source = text(c, required(c, *entry, "source"), "source");
    constants.push_back(std::move(k));
  }
  return constants;
}

DoseRateUnit dose_rate_unit(const std::string& file, const toml::node& n) {
  const Context c{file, "gvalues.dose-rate-unit"};
  const std::string unit = text(c, n, "the unit");
  if (unit == "per-litre") return DoseRateUnit::per_litre;
  if (unit == "Gy/s") return DoseRateUnit::gray_per_second;
  fail(c, n, records::quote_value(unit) + " is none of \"per-litre\" and \"Gy/s\"");
}

}  // namespace

std::vector<std::string> species_list(const Chemistry& chemistry) {
  std::vector<std::string> names;
  const auto add = [&](const std::vector<Term> Equation::*side) {
    for (std::size_t place = 0;; ++place) {
      bool any = false;
      for (const Reaction& r : chemistry.reactions) {
        const std::vector<Term>& terms = r.equation.*side;
        if (place >= terms.size()) continue;
        any = true;
        if (std::find(names.begin(), names.end(), terms[place].species) == names.end())
          names.push_back(terms[place].species);
      }
      if (!any) return;
    }
  };
  add(&Equation::reactants);
  add(&Equation::products);
  return names;
}

namespace {

// The shipped data set a deck's `reactions = "NAME"` names, with the deck's dose-rate unit.
Chemistry named_chemistry(const toml::table& root, const toml::node& name_node, const std::string& file) {
  const auto name = name_node.value<std::string>();
  if (!name || !name_node.is_string()) fail_at(file, name_node, "reactions must be the name of a data set");
  const records::ShippedText* set = records::find_shipped(data_sets(), *name);
  if (!set) {
    const std::vector<std::string> known = records::shipped_names(data_sets());
    const std::string near = records::nearest_name(*name, known);
    std::string list;
    for (const std::string& k : known) list += (list.empty() ? "" : ", ") + k;
    fail_at(file, name_node,
            "reactions = " + records::quote_value(*name) + " names no data set of the program (" + list + ")" +
                (near.empty() ? "" : "; did you mean " + records::quote_value(near) + "?"));
  }
  if (const toml::node* own = root.get("reaction"))
    fail_at(file, *own, "[[reaction]] entries and reactions = \"" + *name + "\": keep one of the two");
  Chemistry chemistry = parse_chemistry(set->text, *name);
  if (const toml::node* g = root.get("gvalues")) {
    const toml::table* t = g->as_table();
    if (!t) fail_at(file, *g, "gvalues must be a table");
    for (auto&& [key, node] : *t)
      if (key.str() != "dose-rate-unit")
        fail_at(file, node,
                "gvalues." + std::string(key.str()) + ": the G-values are those of the data set \"" + *name +
                    "\"; a deck that names it may set gvalues.dose-rate-unit only");
    if (const toml::node* unit = t->get("dose-rate-unit")) chemistry.dose_rate_unit = dose_rate_unit(file, *unit);
  }
  return chemistry;
}

// The chemistry of the [[reaction]], [constants] and [gvalues] tables of a parsed file.
Chemistry table_chemistry(const toml::table& root, const std::string& file) {
  Chemistry chemistry;
  chemistry.file = file;
  for (auto&& [key, node] : root)
    if (std::ranges::find(deck_tables, key.str()) == deck_tables.end())
      fail_at(file, node, "unknown table " + records::quote_value(key.str()));
  if (const toml::node* constants = root.get("constants")) chemistry.constants = named_constants(file, *constants);

  const toml::node* entries_node = root.get("reaction");
  if (!entries_node) throw InputError(file + ": no [[reaction]] entry");
  const toml::array* entries = entries_node->as_array();
  if (!entries || !entries->is_array_of_tables()) fail_at(file, *entries_node, "reaction must be [[reaction]] entries");
  for (std::size_t i = 0; i < entries->size(); ++i)
    chemistry.reactions.push_back(reaction(file, *entries->get(i), i + 1));
  link_equilibria(chemistry, *entries);

  if (const toml::node* g = root.get("gvalues")) {
    const toml::table* kinds = g->as_table();
    if (!kinds) fail_at(file, *g, "gvalues must be a table of radiation kinds");
    const std::vector<std::string> species = species_list(chemistry);
    for (const char* kind : radiation_kinds)
      if (const toml::node* n = kinds->get(kind)) chemistry.yields.push_back(yields(file, kind, *n, species));
    if (const toml::node* unit = kinds->get("dose-rate-unit")) chemistry.dose_rate_unit = dose_rate_unit(file, *unit);
    for (auto&& [key, node] : *kinds)
      if (std::find(radiation_kinds.begin(), radiation_kinds.end(), key.str()) == radiation_kinds.end() &&
          key.str() != "dose-rate-unit")
        yields(file, std::string(key.str()), node, species);  // fails naming the kind
  }
  return chemistry;
}

}  // namespace

std::optional<Chemistry> parse_deck_chemistry(std::string_view content, const std::string& file) {
  const toml::table root = parse_toml(content, file);
  if (const toml::node* name = root.get("reactions")) return named_chemistry(root, *name, file);
  if (!root.contains("reaction") && !root.contains("gvalues")) return std::nullopt;
  return table_chemistry(root, file);
}

Chemistry parse_chemistry(std::string_view content, const std::string& file) {
  return table_chemistry(parse_toml(content, file), file);
}

Chemistry read_chemistry(const std::filesystem::path& path, const std::string& file) {
  return parse_chemistry(records::load_input_file(path, file), file);
}

}  // namespace radecp::reactionset
