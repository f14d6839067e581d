// Water properties, molar case values, rate constants and the derived gas-liquid values.

#include "input/properties.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "input/regions.hpp"

namespace radecp::input {
namespace {

TEST(WaterProperties, DocumentedValuesAt558And293K) {
  EXPECT_NEAR(water_density(558.0), 0.74141, 5e-6);
  EXPECT_NEAR(water_density(293.0), 0.99668, 5e-6);
  EXPECT_NEAR(water_molarity(water_density(293.0)), 55.371, 5e-4);
  const double kw293 = ion_product(293.0, water_density(293.0));
  EXPECT_NEAR(kw293, 6.66e-15, 0.005e-15);
  EXPECT_NEAR(kw293 / ion_product_293(), 1.0, 1e-4);
}

// Exact values of the stated groupings and single-precision constants.
TEST(WaterProperties, ExactToTheLastBit) {
  EXPECT_EQ(water_density(558.0), 0x1.7b9a4f82bd7p-1);
  EXPECT_EQ(water_density(293.0), 0x1.fe4d19152d246p-1);
  EXPECT_EQ(ion_product(558.0, water_density(558.0)), 0x1.6328d015b5111p-38);
  EXPECT_EQ(ion_product(293.0, water_density(293.0)), 0x1.e003de82bd52dp-48);
  EXPECT_EQ(ion_product_293(), 6.6615865908240584e-15);
  EXPECT_EQ(water_molarity(0.9), 50.0);
}

TEST(WaterProperties, AboveTheCriticalTemperatureIsNotANumber) { EXPECT_TRUE(std::isnan(water_density(700.0))); }

TEST(CaseChemistry, ConvertsWithSinglePrecisionFactors) {
  const model::CaseChemistry c = case_chemistry({1000.0, 2.0, 200.0, 20.0, 100.0, 50.0}, 50.0);
  EXPECT_DOUBLE_EQ(c.boron_conc, 1000.0 * 50.0 * 1.665124773979187 * 1e-6);
  EXPECT_DOUBLE_EQ(c.lithium_conc, 2.0 * 50.0 * 2.5714285373687744 * 1e-6);
  EXPECT_DOUBLE_EQ(c.o2_conc, 200.0 * 50.0 * 0.5625 * 1e-9);
  EXPECT_DOUBLE_EQ(c.h2_conc, 20.0 * 50.0 * 9 * 1e-9);
  EXPECT_DOUBLE_EQ(c.h2o2_conc, 100.0 * 50.0 * 0.529411792755127 * 1e-9);
  EXPECT_DOUBLE_EQ(c.injected_h2_conc, 50.0 * 50.0 * 9 * 1e-9);
}

TEST(RateConstants, ArrheniusFactorIsOneAtTheReferenceTemperature) {
  for (double E : {0.0, 17483.0, -3911.0, 71000.0}) EXPECT_EQ(arrhenius(E, 558.0), 1.0) << E;
  EXPECT_EQ(arrhenius(71000.0, 600.0), 0x1.75d9031d59032p+1);  // R = 8.31 in single precision
}

model::Reaction reaction(double FK0, double RK0, double FAE, double RAE) {
  model::Reaction r;
  r.FK0 = FK0;
  r.RK0 = RK0;
  r.FAE = FAE;
  r.RAE = RAE;
  return r;
}

model::Region region(double TEM, double SOV) {
  model::Region g;
  g.TEM = TEM;
  g.SOV = SOV;
  return g;
}

TEST(RateConstants, FirstReactionReverseFollowsTheIonProductAndSecondHasASurfaceTerm) {
  const std::vector<model::Reaction> set{reaction(1e12, 5.0, 17483, 300), reaction(1e-3, 2.0, 71000, 400),
                                  reaction(3e10, 4.0, 9000, 10611)};
  const RateConstants k = rate_constants(set, region(558.0, 100.0), 5e-12, 41.0);
  EXPECT_EQ(k.fk[0], 1e12);
  EXPECT_EQ(k.rk[0], (1e12 * 5e-12) / 41.0);
  EXPECT_EQ(k.fk[1], 0x1.22cfc889318d8p-7);  // 1e-3 + 100 x 0.00023 x exp(FAE/R (1/600 - 1/558))
  EXPECT_EQ(k.rk[1], 2.0);
  EXPECT_EQ(k.fk[2], 3e10);
  EXPECT_EQ(k.rk[2], 4.0);

  const RateConstants hot = rate_constants(set, region(600.0, 100.0), 5e-12, 41.0);
  EXPECT_EQ(hot.fk[1], 0x1.a8af44daa77f2p-6);
  EXPECT_EQ(hot.rk[2], 4.0 * arrhenius(10611, 600.0));

  const RateConstants bare = rate_constants(set, region(600.0, 0.0), 5e-12, 41.0);
  EXPECT_EQ(bare.fk[1], 1e-3 * arrhenius(71000, 600.0));
}

TEST(RateConstants, ShortReactionSets) {
  EXPECT_TRUE(rate_constants({}, region(558.0, 1.0), 5e-12, 41.0).fk.empty());
  const RateConstants one = rate_constants(std::vector{reaction(2.0, 9.0, 0, 0)}, region(558.0, 1.0), 4.0, 8.0);
  EXPECT_EQ(one.fk, std::vector<double>{2.0});
  EXPECT_EQ(one.rk, std::vector<double>{1.0});
}

TEST(GasValues, ComputedFromTheValuesAsReadThenRescaled) {
  model::Region region;
  auto& read = region.VAL;
  read[1] = 558.0;
  read[7] = 1e-4;
  read[8] = 0.5e-4;
  read[9] = 0.01;
  read[10] = 0.02;
  const model::GasValues v = gas_values(region);

  EXPECT_EQ(v[11], 0x1.2e47a9e2bcf93p-27);  // factors in single precision
  EXPECT_EQ(v[12], 0x1.ae8e736049eccp-33);
  EXPECT_EQ(v[7], 1e-4 * 10000);
  EXPECT_EQ(v[8], 0.5e-4 * 10000);
  EXPECT_EQ(v[9], 0.01 * 100);
  EXPECT_EQ(v[10], 0.02 * 100);
  EXPECT_EQ(v[13], 0.0);
  EXPECT_EQ(read[7], 1e-4) << "the region keeps its values as read";
  // At VAL(1) = 150 the VAL(11) factor is 10^(0.048 - 3.01).
  region.VAL[1] = 150.0;
  EXPECT_NEAR(gas_values(region)[11] / (0.01 * 0.5e-4), std::pow(10.0, 0.048 - 3.01), 1e-9);
}

}  // namespace
}  // namespace radecp::input
