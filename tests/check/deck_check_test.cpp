// The deck check on the example decks and on copies of the tiny deck with one mistake each:
// every mistake a run would take without a word is found, with its file, line and problem.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "check/check.hpp"
#include "input/gvalues.hpp"
#include "input/reactions.hpp"
#include "reactionset/legacy.hpp"
#include "reactionset/write.hpp"
#include "records/null_stream.hpp"

namespace radecp::check {
namespace {

namespace fs = std::filesystem;

struct Edit {
  const char* file;
  const char* from;  // its first occurrence is replaced
  const char* to;
  bool everywhere = false;  // every occurrence
};

struct Expected {
  Severity severity;
  const char* file;  // empty for an error of the reading, whose text names the file
  int line;
  const char* what;  // part of the text
};

struct BrokenDeck {
  const char* name;
  std::vector<Edit> edits;
  std::vector<Expected> expected;
};

void PrintTo(const BrokenDeck& deck, std::ostream* os) { *os << deck.name; }

constexpr Severity E = Severity::error;
constexpr Severity W = Severity::warning;

const BrokenDeck broken_decks[] = {
    // deck.toml beside the legacy files: what a run refuses, the check refuses alike.
    {"toml_misspelt_table",
     {{"deck.toml", "", "[modle]\nwater = \"iapws\"\n"}},
     {{E, "", 0, "deck.toml, line 1: unknown table 'modle' (did you mean 'model'?)"}}},
    {"toml_unknown_entry",
     {{"deck.toml", "", "foo = 1\n[model]\n"}},
     {{E, "", 0, "deck.toml, line 1: unknown entry 'foo'"}}},
    {"toml_water_in_capitals",
     {{"deck.toml", "", "[model]\nwater = \"IAPWS\"\n"}},
     {{E, "", 0, "deck.toml, line 2: model.water must be \"legacy\" or \"iapws\" (did you mean 'iapws'?)"}}},
    {"toml_pressure_below_saturation",
     {{"deck.toml", "", "[model]\nwater = \"iapws\"\npressure-MPa = 6.5\n"}},
     {{E, "", 0,
       "deck.toml, line 3: pressure-MPa = 6.5 with water = \"iapws\": region 1 at 558 K holds liquid water from its "
       "saturation pressure 6.89918 MPa to 100 MPa (IAPWS-IF97 region 1)"}}},
    {"toml_pressure_with_the_legacy_water",
     {{"deck.toml", "", "[model]\npressure-MPa = 7\n"}},
     {{E, "", 0, "deck.toml, line 2: pressure-MPa is a pressure of the IAPWS water; the legacy water takes none"}}},
    // The silent mistakes: each ran to the end with status 0 and no message.
    {"gvalue_count_too_small",
     {{"GVALUE.txt", "7\n", "5\n"}},
     {{W, "GVALUE.txt", 7, "this line and those after it are never read (is the G-value line count too small?)"},
      {W, "GVALUE.txt", 0,
       "the gamma yields are out of redox balance by more than 2 %: reducing e- + H + 2 H2 = 6.127, "
       "oxidising OH = 5.5454"}}},
    {"gvalue_name_in_lower_case",
     {{"GVALUE.txt", "H2O2 ", "h2o2 "}},
     {{E, "GVALUE.txt", 7,
       "\"h2o2\" is not a species of the reaction set (names are case-sensitive); its yields would be ignored (did "
       "you mean \"H2O2\"?)"},
      {W, "GVALUE.txt", 0, "the neutron yields are out of redox balance"}}},
    {"decimal_comma",
     {{"RT-INPUT.txt", "1.0 558.0", "1.0 558,5"}},
     {{E, "RT-INPUT.txt", 2, "'0.01' is left over after the 20 values of the read (a decimal comma"},
      {W, "RT-INPUT.txt", 2, "region 1: void fraction VAL(2) 558 is outside [0, 1)"}}},
    {"negative_residence_time",
     {{"RT-INPUT.txt", "2.0 558.0", "-2.0 558.0"}},
     {{E, "RT-INPUT.txt", 3, "region 2: residence time RT -2 s is negative"}}},
    {"zero_residence_time",
     {{"RT-INPUT.txt", "2.0 558.0", "0.0 558.0"}},
     {{W, "RT-INPUT.txt", 3, "region 2: residence time RT 0 s is not positive: the region takes no step"}}},
    {"weights_adding_to_half",
     {{"NodeConnect-k2.txt", "2 1 1.0", "2 1 0.5"}},
     {{W, "NodeConnect-k2.txt", 3, "the mixing weights into region 1 (connection 2) add up to 0.5, not 1"}}},
    {"temperature_ten_times_too_high",
     {{"RT-INPUT.txt", "1.0 558.0", "1.0 5580.0"}},
     {{E, "RT-INPUT.txt", 2, "region 1: temperature TEM 5580 K is outside 273 to 647 K"}}},
    {"species_in_lower_case",
     {{"REACTIONk-A.txt", "e- H2O2", "e- h2o2"}},
     {{E, "REACTIONk-A.txt", 4,
       "reaction 3 names the species \"h2o2\", which is no species the program knows (names are case-sensitive; did "
       "you mean \"H2O2\"?)"}}},
    {"species_one_letter_off",
     {{"REACTIONk-A.txt", "OH HO2 NONE", "OH HO2x NONE"}},
     {{E, "REACTIONk-A.txt", 12,
       "reaction 11 names the species \"HO2x\", which is no species the program knows (names are case-sensitive; did "
       "you mean \"HO2\"?)"}}},
    {"negative_rate_constant",
     {{"REACTIONk-A.txt", "1.0000E-03 0.0000E+00 1.0000E-03", "-1.0000E-03 0.0000E+00 1.0000E-03"}},
     {{E, "REACTIONk-A.txt", 3, "reaction 2: forward rate constant -0.001 is not a finite number of at least 0"}}},
    {"transfer_coefficient_of_zero",
     {{"ECP-INPUT.txt", "1.0000E-06 0.1250", "1.0000E-06 0.0"}},
     {{E, "ECP-INPUT.txt", 5, "electrode reaction 1: transfer coefficient 0 is outside (0, 1]"}}},
    {"unbalanced_reaction",
     {{"REACTIONk-A.txt", "1 0 0 1 0.5 0", "1 0 0 1 1 0"}},
     {{W, "REACTIONk-A.txt", 3, "reaction 2 (H2O2 -> H2O + O2) is not balanced: O 2 -> 3"}}},
    {"unreachable_region",
     {{"NodeConnect-k2.txt", "1 2 1.0", "2 2 1.0"}},
     {{W, "NodeConnect-k2.txt", 2, "region 2 is not reached from region 1"}}},
    // The other checks.
    {"nothing_flows_back",
     {{"NodeConnect-k2.txt", "2 1 1.0", "0 1 1.0"}},
     {{W, "NodeConnect-k2.txt", 0, "no connection leads from a region back into region 1"}}},
    {"gas_weights_of_a_split_connection",
     {{"NodeConnect-k2.txt", "2\n1 2 1.0 0 0", "3\n1 2 0.5 0 0\n1 2 -0.5 1 0"}},
     {{W, "NodeConnect-k2.txt", 2,
       "the mixing weights of the gas entries into region 2 (connections 1, 2) add up to "
       "0.5, not 1 (or 0)"}}},
    {"negative_dose_and_surface",
     {{"RT-INPUT.txt", "2.0 558.0 0.0 8.0 0.1", "2.0 558.0 0.0 -8.0 -0.1"}},
     {{W, "RT-INPUT.txt", 3, "region 2: gamma dose rate QG3 -0.1 Gy/s is negative"},
      {W, "RT-INPUT.txt", 3, "region 2: surface-to-volume ratio SOV -8 is negative"}}},
    {"gas_temperature_in_a_steam_region",
     {{"RT-INPUT.txt", "0.0 558.0 0.0 0.0 1.0", "0.0 55.8 0.2 0.0 1.0"}},
     {{E, "RT-INPUT.txt", 2, "region 1: gas-liquid temperature VAL(1) 55.8 K is outside 273 to 647 K"}}},
    {"no_case",
     {{"TITLE-INPUT.txt", "\n1 2\n", "\n0 2\n"}},
     {{W, "TITLE-INPUT.txt", 2, "the case count is 0: no case is calculated"},
      {W, "TITLE-INPUT.txt", 3, "never read (is the case count too small?)"}}},
    {"negative_feed",
     {{"TITLE-INPUT.txt", "200.0", "-200.0"}},
     {{W, "TITLE-INPUT.txt", 3, "case 1: the O2 (ppb) value -200 is negative"}}},
    {"second_gvalue_line",
     {{"GVALUE.txt", "7\n", "8\n"}, {"GVALUE.txt", "HO2 ", "H2    0.6117 0.8800 1.2000\nHO2 "}},
     {{W, "GVALUE.txt", 8, "a second line for \"H2\" (the first is on line 6); only this later line counts"}}},
    {"ecp_species_and_ph_target_not_of_the_run",
     {{"ECP-INPUT.txt", "H+ OH-", "Na+ OH-"}, {"ECP-INPUT.txt", "6.5 H+", "6.5 Na+"}},
     {{E, "ECP-INPUT.txt", 3, "corrosion-potential species 4 \"Na+\" is not a species of the reaction set"},
      {E, "ECP-INPUT.txt", 10, "the pH target AAH0 \"Na+\" is not a species of the reaction set"}}},
    {"electrode_position_beyond_the_species",
     {{"ECP-INPUT.txt", "\n2 0 5 0", "\n9 0 5 0"}},
     {{W, "ECP-INPUT.txt", 5, "electrode reaction 1 names species position 9, beyond the 7 corrosion-potential"}}},
    {"ecp_species_count_too_small",
     {{"ECP-INPUT.txt", "\n7\n", "\n6\n"}},
     {{W, "ECP-INPUT.txt", 3, "'Fe' is left over after the 6 names of the read"}}},
    {"species_named_like_a_state_column",
     {{"REACTIONk-A.txt", "OH HO2", "OH steam"}},
     {{W, "REACTIONk-A.txt", 12, "the species \"steam\" has the name of a state column"},
      {Severity::note, "REACTIONk-A.txt", 0,
       "cannot read the species names \"steam\", so 1 reaction(s) are not checked"}}},
    {"long_name",
     {{"GVALUE.txt", "HO2   0.0000", "HO2xyz 0.0000"}},
     {{W, "GVALUE.txt", 8, "the name \"HO2xyz\" is longer than 5 bytes; it is read as \"HO2xy\""},
      {E, "GVALUE.txt", 8, "\"HO2xy\" is not a species of the reaction set"}}},
    {"name_not_ascii",
     {{"GVALUE.txt", "e-  ", "e\u207b "}},
     {{W, "GVALUE.txt", 2, "the name \"e\u207b\" is not plain ASCII"},
      {E, "GVALUE.txt", 2, "\"e\u207b\" is not a species of the reaction set"}}},
    {"names_the_convention_cannot_read",
     {{"REACTIONk-A.txt", "HO2", "HOx", true}, {"GVALUE.txt", "HO2 ", "HOx "}},
     {{Severity::note, "REACTIONk-A.txt", 0, "cannot read the species names \"HOx\", so 3 reaction(s) are not checked"},
      {Severity::note, "GVALUE.txt", 0, "the neutron yields are not checked for balance: the species \"HOx\""}}},
    // Where a run stops, the check stops with the same error.
    {"unreadable_value",
     {{"RT-INPUT.txt", "2.0 558.0", "2.0 55B.0"}},
     {{Severity::error, "", 0, "RT-INPUT.txt, line 3: value 2 of the read is not a valid real number: '55B.0'"}}},
    {"species_the_circuit_needs",
     {{"REACTIONk-A.txt", "H2O2", "HOOH", true}},
     {{Severity::error, "REACTIONk-A.txt", 0, "the species list lacks \"H2O2\""}}},
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A copy of the tiny deck in a folder of its own.
class ScratchDeck {
 public:
  ScratchDeck() {
    std::string pattern = (fs::temp_directory_path() / "radecp-check-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder");
    folder_ = pattern;
    for (const auto& entry : fs::directory_iterator(fs::path(RADECP_EXAMPLES_DIR) / "tiny"))
      if (entry.path().extension() == ".txt") fs::copy_file(entry.path(), folder_ / entry.path().filename());
  }
  ~ScratchDeck() { fs::remove_all(folder_); }
  const fs::path& folder() const { return folder_; }

  void apply(const Edit& edit) {
    const fs::path file = folder_ / edit.file;
    std::string text = read_file(file);
    const std::string from = edit.from, to = edit.to;
    std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << edit.file << " holds no \"" << from << "\"";
    do {
      text.replace(at, from.size(), to);
      at = text.find(from, at + to.size());
    } while (edit.everywhere && at != std::string::npos);
    fs::remove(file);
    std::ofstream(file, std::ios::binary) << text;
  }

 private:
  fs::path folder_;
};

std::string listing(const Findings& findings) {
  std::string text;
  for (const Finding& f : findings) text += format(f) + "\n";
  return text;
}

class BrokenDeckCheck : public ::testing::TestWithParam<BrokenDeck> {};

TEST_P(BrokenDeckCheck, NamesTheFileTheLineAndTheProblem) {
  const BrokenDeck& broken = GetParam();
  ScratchDeck deck;
  for (const Edit& edit : broken.edits) ASSERT_NO_FATAL_FAILURE(deck.apply(edit));
  const Findings findings = check_deck(deck.folder());
  for (const Expected& e : broken.expected) {
    const bool found = std::ranges::any_of(findings, [&](const Finding& f) {
      return f.severity == e.severity && f.file == e.file && f.line == e.line &&
             f.what.find(e.what) != std::string::npos;
    });
    EXPECT_TRUE(found) << e.file << ", line " << e.line << ": " << e.what << "\nfound:\n" << listing(findings);
  }
  const auto expects = [&](Severity s) {
    return std::ranges::any_of(broken.expected, [s](const Expected& e) { return e.severity == s; });
  };
  EXPECT_EQ(status(findings), expects(Severity::error) ? 2 : expects(Severity::warning) ? 1 : 0) << listing(findings);
}

INSTANTIATE_TEST_SUITE_P(TinyDeck, BrokenDeckCheck, ::testing::ValuesIn(broken_decks),
                         [](const ::testing::TestParamInfo<BrokenDeck>& info) { return std::string(info.param.name); });

TEST(DeckCheck, TheExampleDecksAreClean) {
  for (const char* name : {"tiny", "bwr", "pwr", "pwr-coarse"}) {
    const Findings findings = check_deck(fs::path(RADECP_EXAMPLES_DIR) / name);
    EXPECT_TRUE(findings.empty()) << name << ":\n" << listing(findings);
  }
}

// Remarks after the values, a slash, and a gas-liquid temperature of 0 where there is no steam.
TEST(DeckCheck, WhatARunTakesAsMeantIsNotAFinding) {
  ScratchDeck deck;
  deck.apply({"RT-INPUT.txt", "8.0 0.1 0.0 0.0 0.0 0.0 0.0 558.0", "8.0 0.1 0.0 0.0 0.0 0.0 0.0 0.0"});
  deck.apply({"TITLE-INPUT.txt", "\n1 2\n", "\n1 2   iitermax 2 passages\n"});
  deck.apply({"GVALUE.txt", "e-    3.4738 0.9300 0.4000", "e-    3.4738 0.9300 0.4000 , yields at 285 C"});
  deck.apply({"NodeConnect-k2.txt", "1 2 1.0 0 0", "1 2 1.0 0 0 / 5 6"});
  EXPECT_TRUE(check_deck(deck.folder()).empty()) << listing(check_deck(deck.folder()));
}

TEST(DeckCheck, AnEmptyFolderIsAnErrorNamingTheTitleFile) {
  const Findings findings = check_deck(fs::temp_directory_path() / "radecp-check-no-such-folder");
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(format(findings[0]), "radecp: error: TITLE-INPUT.txt: the file does not exist");
  EXPECT_EQ(status(findings), 2);
}

// The tiny deck with its chemistry converted to deck.toml, and the reactions added to it.
TEST(DeckCheck, ADeckTomlChemistryIsCheckedForWhatARunWouldTakeWithoutAWord) {
  ScratchDeck deck;
  records::NullStream null;
  auto reactions = records::FreeFormReader::open(deck.folder() / "REACTIONk-A.txt", "REACTIONk-A.txt");
  auto gvalues = records::FreeFormReader::open(deck.folder() / "GVALUE.txt", "GVALUE.txt");
  const std::string converted = reactionset::toml_text(
      reactionset::from_legacy(input::read_reactions(reactions, null), input::read_gvalues(gvalues, null)));
  fs::remove(deck.folder() / "REACTIONk-A.txt");
  fs::remove(deck.folder() / "GVALUE.txt");
  const auto check_with = [&](const std::string& added) {
    fs::remove(deck.folder() / "deck.toml");
    std::ofstream(deck.folder() / "deck.toml", std::ios::binary) << converted << added;
    return check_deck(deck.folder());
  };
  // The legacy yields, converted as they are, are the only findings.
  EXPECT_EQ(listing(check_with("")),
            "radecp: warning: deck.toml, line 64: gvalues.gamma (balanced = false): reducing exceeds oxidising by "
            "0.0163212 % at 558 K; the surplus builds up in a closed irradiated volume\n"
            "radecp: warning: deck.toml, line 73: gvalues.alpha (balanced = false): reducing exceeds oxidising by "
            "0.322581 % at 558 K; the surplus builds up in a closed irradiated volume\n");

  const Findings findings = check_with(
      "\n[[reaction]]\nequation = \"H + H2O -> H2 + OH\"\n"
      "rate = { law = \"log10-polynomial\", a = [9.408, -2827, -3.792e5], valid = [293.15, 523.15] }\n"
      "source = \"a fit that ends below the deck's 558 K\"\n"
      "\n[[reaction]]\nequation = \"e- + OH -> OH-\"\n"
      "rate = { law = \"arrhenius\", k = 1.0e13, temperature = 558, activation-energy = 0 }\nsource = \"x\"\n");
  const std::string found = listing(findings);
  EXPECT_NE(found.find("radecp: warning: deck.toml, line "), std::string::npos) << found;
  EXPECT_NE(found.find("reaction 13 (\"H + H2O -> H2 + OH\"): a fit is used outside its valid temperature range, "
                       "in region 1 (558 K), 2 (558 K)"),
            std::string::npos)
      << found;
  EXPECT_NE(found.find("reaction 14 (\"e- + OH -> OH-\"): the forward constant 1e+13 M^-1 s^-1 in region 1 is above "
                       "the diffusion limit 2.4"),
            std::string::npos)
      << found;
  EXPECT_EQ(status(findings), 1);

  // What the places of a run cannot hold, and a misspelt table beside the chemistry: one error each.
  const std::string rate =
      "rate = { law = \"arrhenius\", k = 1.0, temperature = 558, activation-energy = 0 }\nsource = \"x\"\n";
  const std::pair<std::string, std::string> refused[] = {
      {"[[reaction]]\nequation = \"e- + H2O2 + H+ + OH- -> OH + OH- + H2O\"\n" + rate,
       "a run holds at most three species on a side"},
      {"[[reaction]]\nequation = \"5 H2O2 -> H10O10\"\n" + rate,
       "the species name 'H10O10' is longer than the 5 characters a run holds"},
      {"[[reaction]]\nequation = \"H + H2O -> H2 + OH\"\norders = { H2O = 2 }\n" + rate,
       "orders: a run takes an exponent other than the stoichiometric number only for water (H2O = 0)"},
      {"[modle]\nwater = \"iapws\"\n", "unknown table 'modle' (did you mean 'model'?)"},
  };
  for (const auto& [added, what] : refused) {
    const Findings one = check_with("\n" + added);
    ASSERT_EQ(one.size(), 1u) << listing(one);
    EXPECT_NE(one[0].what.find(what), std::string::npos) << listing(one);
    EXPECT_EQ(status(one), 2);
  }

  const Findings misspelt = check_with("\n[[reaction]]\nequation = \"h2o2 -> OH + OH\"\nsource = \"x\"\n");
  ASSERT_EQ(misspelt.size(), 1u) << listing(misspelt);
  EXPECT_NE(misspelt[0].what.find("'h2o2' is no species formula"), std::string::npos) << listing(misspelt);
  EXPECT_EQ(status(misspelt), 2);
}

// An electrode set of deck.toml takes the place of the electrode lines of ECP-INPUT.txt: both
// together are refused, naming both files; a set the model does not take is a warning.
TEST(DeckCheck, AnElectrodeSetOfDeckTomlReplacesTheElectrodeLines) {
  ScratchDeck deck;
  const auto check_with = [&](const std::string& electrode_model) {
    fs::remove(deck.folder() / "deck.toml");
    std::ofstream(deck.folder() / "deck.toml", std::ios::binary)
        << "[model]\nelectrode = \"" << electrode_model << "\"\n[electrodes]\nset = \"type-304-steel\"\n";
    return listing(check_deck(deck.folder()));
  };
  const std::string both = check_with("butler-volmer");
  EXPECT_NE(both.find("radecp: error: ECP-INPUT.txt, line 5: ECP-INPUT.txt holds 5 electrode reactions and deck.toml "
                      "an electrode set (type-304-steel) that takes their place"),
            std::string::npos)
      << both;

  const std::string lines = read_file(deck.folder() / "ECP-INPUT.txt");
  std::size_t head = 0, rest = 0;
  for (int k = 0; k < 3; ++k) head = lines.find('\n', head) + 1;
  rest = head;
  for (int k = 0; k < 6; ++k) rest = lines.find('\n', rest) + 1;
  fs::remove(deck.folder() / "ECP-INPUT.txt");
  std::ofstream(deck.folder() / "ECP-INPUT.txt", std::ios::binary) << lines.substr(0, head) << "0\n"
                                                                   << lines.substr(rest);
  EXPECT_EQ(check_with("butler-volmer"), "");
  EXPECT_EQ(check_with("legacy"),
            "radecp: warning: ECP-INPUT.txt: the electrode set of deck.toml takes effect only under electrode = "
            "\"butler-volmer\"; this run takes the electrode lines of ECP-INPUT.txt\n");
}

}  // namespace
}  // namespace radecp::check
