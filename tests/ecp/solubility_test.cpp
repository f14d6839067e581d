#include "ecp/solubility.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "ecp/ecp_fixture.hpp"

namespace radecp::ecp {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(PhBand, LimitsBelongToTheHigherBand) {
  struct Case {
    double ref_ph;
    int band;
  };
  for (const Case c : {Case{10.0, 0}, Case{8.5, 0}, Case{std::nextafter(8.5, 0.0), 4}, Case{6.5, 4},
                       Case{std::nextafter(6.5, 0.0), 8}, Case{1.0, 8}, Case{nan, 0}}) {
    EXPECT_EQ(ph_band(c.ref_ph), c.band) << "ref_ph " << c.ref_ph;
  }
}

TEST(SolubilityRows, LastRowHotterThanTheRegionAndTheOneAfter) {
  struct Case {
    std::vector<double> table;
    double temperature;
    int lower, upper;
  };
  const std::vector<Case> cases = {
      // Falling temperatures: bracketing rows inside, the end pairs beyond.
      {{600, 573, 553}, 650, 0, 1},
      {{600, 573, 553}, 580, 0, 1},
      {{600, 573, 553}, 573, 0, 1},
      {{600, 573, 553}, 565, 1, 2},
      {{600, 573, 553}, 400, 1, 2},
      // Rising temperatures: the last two rows unless the region is hotter than the last.
      {{553, 573, 600}, 400, 1, 2},
      {{553, 573, 600}, 560, 1, 2},
      {{553, 573, 600}, 590, 1, 2},
      {{553, 573, 600}, 600, 0, 1},
      {{553, 573, 600}, 650, 0, 1},
      // Two rows: always both.
      {{600, 500}, 0, 0, 1},
      {{600, 500}, 1000, 0, 1},
      {{500, 600}, 550, 0, 1},
      // One row is used for both; no row leaves the pair before the table.
      {{600}, 500, 0, 0},
      {{600}, 700, 0, 0},
      {{}, 500, -2, -1},
  };
  for (const Case& c : cases) {
    std::vector<model::SolubilityRow> rows;
    for (double t : c.table) rows.push_back({t, {}});
    const auto [lower, upper] = solubility_rows(rows, c.temperature);
    EXPECT_EQ(lower, c.lower) << "table of " << c.table.size() << " rows at " << c.temperature;
    EXPECT_EQ(upper, c.upper) << "table of " << c.table.size() << " rows at " << c.temperature;
  }
}

TEST(Solubility, ZeroBaseExcessGivesTheRootOfTheReferenceIonProduct) {
  const PhConditions ph{1.0, 0.0, 565.0, 1.0, 6.8e-15};
  const Solubility s = solubility(ph, testing::three_rows());
  EXPECT_EQ(s.base_excess, 0.0);
  EXPECT_EQ(s.ref_h_conc, std::sqrt(6.8e-15));
}

TEST(Solubility, CoefficientsAreTakenAtSinglePrecision) {
  // ref_ph about 5.9: band 8, coefficients 9 to 12 of rows 2 and 3.
  const PhConditions ph{3.1e-6, -std::log10(3.1e-6), 565.0, 5.5e-12, 6.8e-15};
  const Solubility s = solubility(ph, testing::three_rows());
  ASSERT_EQ(s.ph_band, 8);
  EXPECT_EQ(s.lower_coefficients, (std::array<double, 4>{0.50318f, -6.35f, 2.0f, -7.8436f}));
  EXPECT_EQ(s.upper_coefficients, (std::array<double, 4>{0.54717f, -6.3f, 2.0f, -7.5478f}));
}

// Rows whose band-4 fit is the constant D + A (C = 0), so the line in temperature is known.
std::vector<model::SolubilityRow> constant_fit_rows() {
  std::vector<model::SolubilityRow> rows(2);
  rows[0].TISOL = 600;
  rows[0].FSOLF = {0, 0, 0, 0, 1, 0, 0, -9};  // -8 at 600 K
  rows[1].TISOL = 500;
  rows[1].FSOLF = {0, 0, 0, 0, 2, 0, 0, -11};  // -9 at 500 K
  return rows;
}

TEST(Solubility, InterpolatesAndExtrapolatesAlongTheLineThroughBothRows) {
  const auto rows = constant_fit_rows();
  struct Case {
    double temperature, log_solubility;
  };
  for (const Case c : {Case{550, -8.5}, Case{650, -7.5}, Case{450, -9.5}}) {
    const PhConditions ph{1e-7, 7.0, c.temperature, 1e-14, 1e-14};  // ref_ph 7: band 4
    const Solubility s = solubility(ph, rows);
    EXPECT_NEAR(std::log10(s.solubility), c.log_solubility, 1e-12) << "at " << c.temperature;
  }
}

TEST(Solubility, RegionAtTheLowerRowTemperatureTakesThatRowsFit) {
  const PhConditions ph{3.1e-6, 5.5, 600.0, 5.5e-12, 6.8e-15};
  const Solubility s = solubility(ph, testing::three_rows());
  ASSERT_EQ(s.lower_row, 0);
  EXPECT_EQ(s.solubility, std::pow(10.0, s.log_solubility_lower));
}

TEST(Solubility, OneRowGivesItsOwnFitWithoutInterpolation) {
  auto rows = constant_fit_rows();
  rows.resize(1);
  const PhConditions ph{1e-7, 7.0, 450.0, 1e-14, 1e-14};
  const Solubility s = solubility(ph, rows);
  EXPECT_EQ(s.solubility, std::pow(10.0, -8.0));
}

TEST(Solubility, EmptyTableGivesNaNAndWritesTheScannedRows) {
  const PhConditions ph{1e-7, 7.0, 450.0, 1e-14, 1e-14};
  const Solubility s = solubility(ph, {});
  EXPECT_TRUE(std::isnan(s.solubility));
  std::ostringstream os;
  write_solubility(os, ph, s);
  const auto lines = testing::lines_of(os.str());
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1], "   -1,    0,    4,");
  EXPECT_EQ(lines[3], "       NaN,       NaN,       NaN,       NaN,");
  EXPECT_EQ(lines[5], "       NaN,       NaN,       NaN,");
}

}  // namespace
}  // namespace radecp::ecp
