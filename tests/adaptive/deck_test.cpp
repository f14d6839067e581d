// Whole example decks with the adaptive integrator: convergence as the tolerance
// tightens, agreement with the fixed-step scheme where that is sound, and the coarse PWR
// deck on which the fixed-step scheme diverges.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "adaptive/integrator.hpp"
#include "integrator/vorn.hpp"
#include "support/deck_run.hpp"

namespace radecp::adaptive {
namespace {

using testing::DeckRun;

DeckRun run_adaptive(const std::string& deck, double rtol) {
  Options options;
  options.tolerances.rtol = rtol;
  AdaptiveIntegrator integrator(options);
  return testing::run_deck(deck, integrator);
}

// Largest relative difference of the species of the last passages above the floor.
double worst_species_difference(const DeckRun::Case& a, const DeckRun::Case& b, double floor) {
  double worst = 0;
  const auto n = static_cast<std::size_t>(a.data.species_count);
  for (std::size_t r = 0; r < a.last.size(); ++r) {
    for (std::size_t i = 0; i < n; ++i) {
      const double x = a.last[r].state[i], y = b.last[r].state[i];
      if (std::abs(x) < floor && std::abs(y) < floor) continue;
      worst = std::max(worst, std::abs(x - y) / std::max(std::abs(y), floor));
    }
  }
  return worst;
}

class DeckTolerance : public ::testing::TestWithParam<std::string> {};

TEST_P(DeckTolerance, TighterToleranceChangesNoSpeciesAboveTheFloor) {
  const DeckRun loose = run_adaptive(GetParam(), 1e-8);
  const DeckRun tight = run_adaptive(GetParam(), 1e-10);
  EXPECT_EQ(loose.diagnostics, "");
  ASSERT_EQ(loose.cases.size(), tight.cases.size());
  for (std::size_t c = 0; c < loose.cases.size(); ++c) {
    ASSERT_EQ(loose.cases[c].passages, tight.cases[c].passages) << "case " << c + 1;
    EXPECT_LT(worst_species_difference(loose.cases[c], tight.cases[c], 1e-12), 1e-5) << "case " << c + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, DeckTolerance, ::testing::Values("tiny", "bwr", "pwr"));

class DeckAgreement : public ::testing::TestWithParam<std::string> {};

TEST_P(DeckAgreement, AdaptiveAndFixedStepOutletsAgreeWhereBothTakeTheSamePassages) {
  const DeckRun adaptive = run_adaptive(GetParam(), 1e-8);
  integrator::FixedStepIntegrator fixed_integrator;
  const DeckRun fixed = testing::run_deck(GetParam(), fixed_integrator);
  std::size_t compared = 0;
  for (std::size_t c = 0; c < fixed.cases.size(); ++c) {
    const DeckRun::Case& a = adaptive.cases[c];
    const DeckRun::Case& f = fixed.cases[c];
    if (a.passages != f.passages) continue;
    ++compared;
    EXPECT_LT(worst_species_difference(f, a, 1e-9), 2e-2) << "case " << c + 1;
    for (std::size_t r = 0; r < a.last.size(); ++r)
      EXPECT_NEAR(f.last[r].ecp, a.last[r].ecp, 5e-3) << "case " << c + 1 << ", region " << r + 1;
  }
  EXPECT_GE(2 * compared, fixed.cases.size()) << "too few cases take the same number of passages";
}

INSTANTIATE_TEST_SUITE_P(Examples, DeckAgreement, ::testing::Values("bwr", "pwr"));

TEST(CoarsePwrDeck, EveryCaseConvergesWithSoundValues) {
  const DeckRun run = run_adaptive("pwr-coarse", 1e-8);
  EXPECT_EQ(run.diagnostics, "") << "no divergence, no solver failure, a corrosion potential everywhere";
  ASSERT_EQ(run.cases.size(), 5u);
  for (std::size_t c = 0; c < run.cases.size(); ++c) {
    const DeckRun::Case& k = run.cases[c];
    EXPECT_EQ(k.end, model::CaseEnd::converged) << "case " << c + 1;
    const int h2 = model::last_index_of(k.data.species_names, Name::of("H2"));
    // Region 1 receives the feed hydrogen every passage and holds it.
    EXPECT_NEAR(k.last[0].state[static_cast<std::size_t>(h2)], k.data.chemistry.h2_conc,
                1e-2 * k.data.chemistry.h2_conc)
        << "case " << c + 1;
    for (const DeckRun::Region& region : k.last) EXPECT_TRUE(std::isfinite(region.ecp)) << "case " << c + 1;
  }
  // Oxidants are suppressed more the more hydrogen there is: the core exit H2O2 and
  // corrosion potential rise from case 1 (most hydrogen) to case 5 (least).
  const int h2o2 = model::last_index_of(run.cases[0].data.species_names, Name::of("H2O2"));
  for (std::size_t c = 1; c < run.cases.size(); ++c) {
    EXPECT_GT(run.cases[c].last[2].state[static_cast<std::size_t>(h2o2)],
              run.cases[c - 1].last[2].state[static_cast<std::size_t>(h2o2)]);
    EXPECT_GT(run.cases[c].last[2].ecp, run.cases[c - 1].last[2].ecp);
  }
}

}  // namespace
}  // namespace radecp::adaptive
