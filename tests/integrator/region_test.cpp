#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "integrator/constants.hpp"
#include "integrator/region_fixture.hpp"

namespace radecp::integrator {
namespace {

int count_lines(const std::string& text) {
  int lines = 0;
  for (char ch : text) lines += ch == '\n';
  return lines;
}

TEST(Region, StepSequenceOfOneSecond) {
  RegionFixture f;
  double circuit_time = 0.5;
  const DataSt d = f.run({1, 1, 3}, circuit_time);
  EXPECT_EQ(d.step_count, 1653);
  EXPECT_EQ(d.region_time, 1.0026908117175424);
  EXPECT_EQ(circuit_time, 0.5 + d.region_time);
  EXPECT_EQ(d.region_index, 1);
  EXPECT_GE(d.newton_count, 1);
  // Not the last passage: one trace record after every 10th step, nothing else.
  EXPECT_EQ(count_lines(f.regall1.str()), 165);
  EXPECT_EQ(f.conc[4], 41.2);  // water held at the region's water concentration
}

TEST(Region, StepStopsDoublingAfterTwentyDoublings) {
  RegionFixture f;
  f.region.residence_time = 1e9;
  double circuit_time = 0;
  const DataSt d = f.run({1, 1, 3}, circuit_time);
  EXPECT_EQ(d.step_count, step_limit);
  // 100 steps at each of 1e-7f * 2^k, k = 0..19, then 13000 steps at 1e-7f * 2^20.
  EXPECT_NEAR(d.region_time, 1373.634566, 1e-6);
  EXPECT_EQ(initial_step * 1048576, 0.10485760122537613);
}

TEST(Region, ResidenceWithinStartUpTakesNoStep) {
  RegionFixture f;
  f.region.residence_time = 5e-7;
  double circuit_time = 0;
  const DataSt d = f.run({1, 2, 2}, circuit_time);
  EXPECT_EQ(d.step_count, 0);
  EXPECT_EQ(d.newton_count, 0);
  double startup_time = 0;
  for (int i = 0; i < 601; ++i) startup_time += euler_step;
  EXPECT_EQ(d.region_time, startup_time);
  // Last passage: header, 24 start-up records and the final record.
  const std::string trace = f.regall1.str();
  EXPECT_EQ(count_lines(trace), 26);
  EXPECT_EQ(trace.substr(0, 24), "Time,Time,NODE,Count2,Ne");
}

TEST(Region, LastPassageWritesStartUpAndFinalRecords) {
  RegionFixture f;
  f.region.region_index = 2;  // no header outside region 1
  double circuit_time = 0;
  f.run({1, 4, 4}, circuit_time);
  std::istringstream trace(f.regall1.str());
  std::string first;
  std::getline(trace, first);
  EXPECT_EQ(first.substr(0, 47), " 1.000000E-09, 1.000000E-09,    2,         1,0,");
  EXPECT_EQ(count_lines(f.regall1.str()), 24 + 165 + 1);
}

}  // namespace
}  // namespace radecp::integrator
