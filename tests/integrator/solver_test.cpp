#include <gtest/gtest.h>

#include <vector>

#include "integrator/solver.hpp"

namespace radecp::integrator {
namespace {

// Matrices below are written row by row and stored by columns.
std::vector<double> by_columns(const std::vector<std::vector<double>>& rows) {
  const std::size_t n = rows.size();
  std::vector<double> a(n * n);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) a[i + n * j] = rows[i][j];
  return a;
}

std::vector<double> solve(const std::vector<std::vector<double>>& rows, std::vector<double> b) {
  const auto a = by_columns(rows);
  const auto n = static_cast<int>(rows.size());
  std::vector<double> x(rows.size(), -1.0), work(a.size());
  renritu(a, b, x, n, work);
  return x;
}

TEST(Renritu, SolvesAndSkipsZeroPivots) {
  struct Row {
    const char* name;
    std::vector<std::vector<double>> a;
    std::vector<double> b, x;
  };
  const Row rows[] = {
      {"n = 1", {{4.0}}, {2.0}, {0.5}},
      {"n = 1, zero", {{0.0}}, {2.0}, {0.0}},
      {"general", {{2, 1, 0}, {4, 3, 1}, {0, 2, 4}}, {3, 8, 6}, {1, 1, 1}},
      {"zero row and column", {{2, 0, 1}, {0, 0, 0}, {1, 0, 2}}, {3, 7, 3}, {1, 0, 1}},
      {"diagonal with zeros", {{2, 0, 0}, {0, 0, 0}, {0, 0, 5}}, {4, 9, 10}, {2, 0, 2}},
      {"zero first pivot", {{0, 1}, {1, 0}}, {3, 4}, {0, 0}},
  };
  for (const Row& row : rows) EXPECT_EQ(solve(row.a, row.b), row.x) << row.name;
}

TEST(Renritu, LeavesTheMatrixAndOverwritesTheRightHandSide) {
  const auto a = by_columns({{2, 1}, {1, 3}});
  const auto copy = a;
  std::vector<double> b{3, 5}, x(2), work(4);
  renritu(a, b, x, 2, work);
  EXPECT_EQ(a, copy);
  EXPECT_NEAR(x[0], 0.8, 1e-15);
  EXPECT_NEAR(x[1], 1.4, 1e-15);
  EXPECT_EQ(b, x);  // the substitutions leave the solution in b
}

}  // namespace
}  // namespace radecp::integrator
