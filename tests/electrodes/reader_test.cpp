#include "electrodes/reader.hpp"

#include <string>

#include <gtest/gtest.h>

#include "electrodes/shipped.hpp"
#include "records/freeform.hpp"

namespace radecp::electrodes {
namespace {

const std::string own_set = R"([[electrode]]
equation = "O2 + 4 H+ + 4 e- <=> 2 H2O"
exchange-current = 1e-3
temperature = 561.15
molality = 1e-5
order = 0.5
activation-energy = 30000
transfer-coefficient = 0.4
source = "fit to measurements"

[[electrode]]
equation = "H2 <=> 2 e- + 2 H+"
exchange-current = 2e-2
temperature = 561.15
molality = 1e-5
order = 1
activation-energy = 0
transfer-coefficient = 0.5
source = "fit"

[steel]
passive-current = 1e-2
temperature = 561.15
activation-energy = 20000
source = "fit"
)";

TEST(ElectrodeReader, ReadsTheDecksOwnSetOrANamedOne) {
  const DeckElectrodes d = parse_electrodes(own_set, "deck.toml");
  ASSERT_TRUE(d.present);
  EXPECT_TRUE(d.named_set.empty());
  ASSERT_EQ(d.own.couples.size(), 2u);
  const CoupleKinetics& o2 = d.own.couples[0];
  EXPECT_EQ(o2.couple, GasCouple::oxygen);
  EXPECT_EQ(o2.equation, "O2 + 4 H+ + 4 e- <=> 2 H2O");
  EXPECT_DOUBLE_EQ(o2.exchange_current, 1e-3);
  EXPECT_DOUBLE_EQ(o2.reference_temperature, 561.15);
  EXPECT_DOUBLE_EQ(o2.reference_molality, 1e-5);
  EXPECT_DOUBLE_EQ(o2.order, 0.5);
  EXPECT_DOUBLE_EQ(o2.activation_energy, 30000);
  EXPECT_DOUBLE_EQ(o2.transfer_coefficient, 0.4);
  EXPECT_EQ(o2.source, "fit to measurements");
  EXPECT_EQ(d.own.couples[1].couple, GasCouple::hydrogen);
  EXPECT_DOUBLE_EQ(d.own.steel.current, 1e-2);
  EXPECT_DOUBLE_EQ(d.own.steel.activation_energy, 20000);

  const DeckElectrodes named =
      parse_electrodes("[model]\nelectrode = \"butler-volmer\"\n[electrodes]\nset = \"type-304-steel\"\n", "deck.toml");
  EXPECT_TRUE(named.present);
  EXPECT_EQ(named.named_set, "type-304-steel");
  EXPECT_FALSE(parse_electrodes("[model]\nwater = \"iapws\"\n", "deck.toml").present);
}

TEST(ElectrodeReader, HalfReactionsAreTheThermodynamicCouplesInEitherDirection) {
  struct Case {
    const char* equation;
    bool ok;
    GasCouple couple;
  };
  for (const Case& c :
       {Case{"2 H+ + 2 e- <=> H2", true, GasCouple::hydrogen}, Case{"H2 <=> 2 H+ + 2 e-", true, GasCouple::hydrogen},
        Case{"4 e- + O2 + 4 H+ <=> 2 H2O", true, GasCouple::oxygen},
        Case{"O2 + 2 H2O + 4 e- <=> 4 OH-", false, GasCouple::oxygen},
        Case{"H2O2 + 2 H+ + 2 e- <=> 2 H2O", true, GasCouple::peroxide},
        Case{"H2O2 <=> O2 + 2 H+ + 2 e-", true, GasCouple::oxygen_peroxide},
        Case{"H2O2 + H+ + e- <=> 2 H2O", false, GasCouple::oxygen}, Case{"2 H+ + 2 e- -> H2", false, GasCouple::oxygen},
        Case{"2 H+ + + 2 e- <=> H2", false, GasCouple::oxygen}}) {
    SCOPED_TRACE(c.equation);
    const ParsedHalfReaction p = parse_half_reaction(c.equation);
    EXPECT_EQ(p.ok, c.ok) << p.error;
    if (c.ok) {
      EXPECT_EQ(p.couple, c.couple);
    } else {
      EXPECT_FALSE(p.error.empty());
    }
  }
}

// Each fault names the file, the line of the entry and what is wrong.
TEST(ElectrodeReader, FaultsNameFileLineAndEntry) {
  const auto replaced = [](const std::string& from, const std::string& to) {
    std::string text = own_set;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    std::string text, message;
  };
  const Case cases[] = {
      {replaced("exchange-current = 1e-3", "exchange-current = -1e-3"),
       "deck.toml, line 3: electrode 1: exchange-current must be a current density in A/m2 above zero"},
      {replaced("transfer-coefficient = 0.4", "transfer-coefficient = 1.0"),
       "deck.toml, line 8: electrode 1: transfer-coefficient must be between 0 and 1"},
      {replaced("order = 0.5\n", ""), "deck.toml, line 1: electrode 1 has no order"},
      {replaced("molality = 1e-5\norder = 1\n", "molality = \"1e-5\"\norder = 1\n"),
       "deck.toml, line 15: electrode 2: molality must be a molality in mol/kg above zero"},
      {replaced("source = \"fit to measurements\"", "sauce = \"x\""),
       "deck.toml, line 9: electrode 1: unknown key 'sauce' (equation, exchange-current"},
      {replaced("H2 <=> 2 e- + 2 H+", "O2 + 4 H+ + 4 e- <=> 2 H2O"),
       "deck.toml, line 11: electrode 2: the couple O2 + 4 H+ + 4 e- <=> 2 H2O appears twice"},
      {replaced("H2 <=> 2 e- + 2 H+", "O2 + 2 H2O + 4 e- <=> 4 OH-"),
       "deck.toml, line 12: electrode 2: the half-reaction is none whose equilibrium potential"},
      {replaced("passive-current = 1e-2", "passive-current = 0"),
       "deck.toml, line 22: steel: passive-current must be a current density in A/m2 above zero"},
      {own_set.substr(0, own_set.find("[steel]")),
       "deck.toml, line 1: [[electrode]] entries need a [steel] table with the passive current"},
      {own_set.substr(own_set.find("[steel]")), "deck.toml, line 1: [steel] needs [[electrode]] entries beside it"},
      {"[electrodes]\nset = \"type-304-steel\"\n" + own_set,
       "deck.toml, line 3: [[electrode]] entries beside the set \"type-304-steel\" of [electrodes]"},
      {"[electrodes]\nsets = \"type-304-steel\"\n", "deck.toml, line 2: [electrodes]: unknown key 'sets' (set)"},
      {"[electrodes]\nset = 304\n", "deck.toml, line 2: [electrodes]: set must be a text"},
      {"electrode = 3\n", "deck.toml, line 1: electrode must be [[electrode]] tables"},
      {"[steel\n", "deck.toml, line 1: "},
      {"[steel] \xe2\x80\xa6\n",
       "deck.toml, line 1: Error while parsing table header: expected a comment or whitespace, saw '\\xe2\\x80\\xa6'"},
      {"[[region]]\nnumber = 1\nvelocity = 2\n", "deck.toml, line 1: [[region]] states the flow for an electrode set"},
      {own_set + "[[region]]\nnumber = 1.5\n", "deck.toml, line 27: region entry 1: number must be a region number"},
      {own_set + "[[region]]\nnumber = 2\nvelocity = 0\n", "deck.toml, line 28: region entry 1: velocity must be"},
      {own_set + "[[region]]\nnumber = 2\ndiameter = 0.1\n", "deck.toml, line 28: region entry 1: unknown key"},
      {own_set + "[[region]]\nnumber = 2\n[[region]]\nnumber = 2\n",
       "deck.toml, line 29: region entry 2: region 2 appears twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      parse_electrodes(c.text, "deck.toml");
      ADD_FAILURE() << "accepted";
    } catch (const records::InputError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

model::Region region_with_sov(double sov) {
  model::Region r;
  r.SOV = sov;
  return r;
}

// Each region takes its stated flow, or the default velocity and the diameter of a pipe of its
// surface-to-volume ratio; a named set comes from the shipped files.
TEST(ElectrodeReader, CaseElectrodesResolveTheSetAndEachRegionsFlow) {
  const DeckElectrodes d = parse_electrodes(own_set +
                                                "[[region]]\nnumber = 2\nvelocity = 3\nhydraulic-diameter = 0.02\n"
                                                "[[region]]\nnumber = 3\nvelocity = 5\n",
                                            "deck.toml");
  const std::vector<model::Region> regions{region_with_sov(8), region_with_sov(0), region_with_sov(300)};
  const model::CaseElectrodes e = case_electrodes(d, regions, "deck.toml");
  EXPECT_EQ(e.name, "deck.toml");
  EXPECT_EQ(e.set.couples.size(), 2u);
  ASSERT_EQ(e.flows.size(), 3u);
  EXPECT_TRUE(e.flows[0].default_velocity && e.flows[0].default_diameter);
  EXPECT_DOUBLE_EQ(e.flows[0].velocity, default_velocity);
  EXPECT_DOUBLE_EQ(e.flows[0].diameter, 0.5);  // 4 / (8 per m)
  EXPECT_FALSE(e.flows[1].default_velocity || e.flows[1].default_diameter);
  EXPECT_DOUBLE_EQ(e.flows[1].diameter, 0.02);
  EXPECT_DOUBLE_EQ(e.flows[2].velocity, 5);
  EXPECT_TRUE(e.flows[2].default_diameter);

  for (const records::ShippedText& set : shipped_sets()) {
    SCOPED_TRACE(set.name);
    const DeckElectrodes named =
        parse_electrodes("[electrodes]\nset = \"" + std::string(set.name) + "\"\n", "deck.toml");
    const model::CaseElectrodes shipped = case_electrodes(named, std::vector{region_with_sov(8)}, "deck.toml");
    EXPECT_EQ(shipped.name, set.name);
    EXPECT_FALSE(shipped.set.couples.empty());
    EXPECT_GT(shipped.set.steel.current, 0);
  }
}

TEST(ElectrodeReader, CaseElectrodesRefuseAnUnknownSetAndRegionsBeyondTheCase) {
  ASSERT_FALSE(shipped_sets().empty());
  const std::string shipped(shipped_sets().front().name);
  const std::vector<model::Region> one{region_with_sov(8)};
  struct Case {
    std::string text;
    std::vector<model::Region> regions;
    std::string message;
  };
  const Case cases[] = {
      {"[electrodes]\nset = \"" + shipped.substr(0, shipped.size() - 1) + "\"\n", one,
       "deck.toml: [electrodes] set '" + shipped.substr(0, shipped.size() - 1) +
           "' is no shipped electrode set (did you mean \"" + shipped + "\"?)"},
      {"[electrodes]\nset = \"" + shipped + "\"\n[[region]]\nnumber = 2\n", one,
       "deck.toml, line 4: [[region]] number 2: the case has 1 regions"},
      {"[electrodes]\nset = \"" + shipped + "\"\n",
       {region_with_sov(0)},
       "deck.toml: region 1 has no surface-to-volume ratio"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      case_electrodes(parse_electrodes(c.text, "deck.toml"), c.regions, "deck.toml");
      ADD_FAILURE() << "accepted";
    } catch (const records::InputError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

}  // namespace
}  // namespace radecp::electrodes
