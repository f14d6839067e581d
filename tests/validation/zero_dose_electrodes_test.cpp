#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "adaptive/integrator.hpp"
#include "circuit/deck.hpp"
#include "support/deck_folder.hpp"
#include "support/deck_run.hpp"

// The corrosion potential of the steel at 288 C with no radiation, the feed chemistry alone, from
// an electrode set of deck.toml (equilibrium potentials from thermodynamics, Berger-Hau transport,
// a passive current), over whole runs of a one-region deck with the shipped set "type-304-steel".
// What the measurements show (docs/guide/fit.md, "The type-304-steel set"): in O2 water the band
// -0.6 to +0.25 V(SHE), rising with O2 and with flow; H2O2 at least 0.1 V above O2 at equal levels;
// H2 water holding the steel at the hydrogen electrode.
namespace radecp::validation {
namespace {

class ZeroDoseElectrodes : public testing::DeckFolder {
 protected:
  struct Feed {
    double o2 = 0, h2 = 0, h2o2 = 0;  // ppb
  };
  // One region at 288 C that feeds itself, no dose; a case per feed.
  testing::DeckRun run(const std::vector<Feed>& feeds, double velocity) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove(entry.path());
    copy_example("tiny");
    write("RT-INPUT.txt",
          "1\n1.0 561.15 0.0 100.0 0.0 0.0 0.0 0.0 0.0 0.0 561.15 0.0 0.0 1.0 0.0 1.0 1.0000E-04 1.0000E-04 0.01 "
          "0.01\n");
    write("NodeConnect-k2.txt", "1\n1 1 1.0 0 0\n");
    std::string title = "ZERO DOSE 288 C . . . . . . . . . .\n" + std::to_string(feeds.size()) + " 1\n";
    for (const Feed& f : feeds)
      title += "0.0 0.0 " + std::to_string(f.o2) + " " + std::to_string(f.h2) + " " + std::to_string(f.h2o2) + " 0.0\n";
    write("TITLE-INPUT.txt", title);
    // The pH species and solubility table of the example, no electrode lines: the set takes their place.
    const std::string ecp = read("ECP-INPUT.txt");
    std::size_t at = 0;
    for (int line = 0; line < 3; ++line) at = ecp.find('\n', at) + 1;
    std::size_t rest = at;
    for (int line = 0; line < 6; ++line) rest = ecp.find('\n', rest) + 1;
    write("ECP-INPUT.txt", ecp.substr(0, at) + "0\n" + ecp.substr(rest));
    write("deck.toml",
          "[model]\nwater = \"iapws\"\nelectrode = \"butler-volmer\"\n\n[electrodes]\nset = "
          "\"type-304-steel\"\n\n[[region]]\nnumber = 1\nvelocity = " +
              std::to_string(velocity) + "\nhydraulic-diameter = 0.05\n");
    adaptive::AdaptiveIntegrator integrator;
    return testing::run_deck(circuit::load_deck(folder), integrator);
  }
};

TEST_F(ZeroDoseElectrodes, OxygenAloneLiesInTheMeasuredBandRisingWithOxygenAndFlow) {
  const std::vector<double> ppb{10, 30, 100, 300};
  std::vector<Feed> feeds;
  for (double o2 : ppb) feeds.push_back({.o2 = o2});
  const testing::DeckRun slow = run(feeds, 1.0), fast = run(feeds, 5.0);
  double previous = -INFINITY;
  for (std::size_t k = 0; k < ppb.size(); ++k) {
    SCOPED_TRACE(ppb[k]);
    const double ecp = slow.cases[k].last[0].ecp;
    EXPECT_GE(ecp, -0.6);
    EXPECT_LE(ecp, 0.25);
    EXPECT_GT(ecp, previous);
    EXPECT_GT(fast.cases[k].last[0].ecp, ecp);
    previous = ecp;
  }
}

TEST_F(ZeroDoseElectrodes, PeroxideLiesAtLeastATenthOfAVoltAboveOxygenAtEqualLevels) {
  const std::vector<double> ppb{10, 30, 100, 300};
  std::vector<Feed> feeds;
  for (double c : ppb) feeds.push_back({.o2 = c});
  for (double c : ppb) feeds.push_back({.h2o2 = c});
  const testing::DeckRun r = run(feeds, 1.0);
  for (std::size_t k = 0; k < ppb.size(); ++k) {
    SCOPED_TRACE(ppb[k]);
    EXPECT_GE(r.cases[ppb.size() + k].last[0].ecp - r.cases[k].last[0].ecp, 0.1);
  }
}

TEST_F(ZeroDoseElectrodes, HydrogenAloneHoldsTheSteelAtTheThermodynamicHydrogenElectrode) {
  const std::vector<double> ppb{10, 30, 100, 1000};
  std::vector<Feed> feeds;
  for (double h2 : ppb) feeds.push_back({.h2 = h2});
  const testing::DeckRun r = run(feeds, 1.0);
  for (std::size_t k = 0; k < ppb.size(); ++k) {
    SCOPED_TRACE(ppb[k]);
    const testing::DeckRun::Region& region = r.cases[k].last[0];
    ASSERT_FALSE(region.eq_potential.empty());
    const double hydrogen_electrode = region.eq_potential[0];  // the set's first couple, H2/H+
    EXPECT_LT(region.ecp, -0.4);
    EXPECT_NEAR(region.ecp, hydrogen_electrode, 0.015);
  }
}

}  // namespace
}  // namespace radecp::validation
