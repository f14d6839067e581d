// The command line: the integrator and accuracy options, and the one-line errors.

#include "driver/cli.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace radecp::driver {
namespace {

std::variant<RunOptions, int> parse(std::vector<const char*> args) {
  args.insert(args.begin(), "radecp");
  return parse_command_line(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, IntegratorAndAccuracyOptions) {
  const auto plain = parse({"."});
  ASSERT_TRUE(std::holds_alternative<RunOptions>(plain));
  const RunOptions& defaults = std::get<RunOptions>(plain);
  EXPECT_EQ(defaults.integrator, IntegratorKind::fixed);
  EXPECT_FALSE(defaults.check_accuracy);
  EXPECT_EQ(defaults.adaptive.tolerances.rtol, 1e-8);
  EXPECT_EQ(defaults.accuracy.floor, 1e-12);
  EXPECT_EQ(defaults.accuracy.threshold, 1e-3);

  const auto adaptive = parse({"--integrator", "adaptive", "--rtol", "1e-9", "--atol=1e-22", "."});
  ASSERT_TRUE(std::holds_alternative<RunOptions>(adaptive));
  EXPECT_EQ(std::get<RunOptions>(adaptive).integrator, IntegratorKind::adaptive);
  EXPECT_EQ(std::get<RunOptions>(adaptive).adaptive.tolerances.rtol, 1e-9);
  EXPECT_EQ(std::get<RunOptions>(adaptive).adaptive.tolerances.atol, 1e-22);

  const auto check = parse({"--check-accuracy", "--accuracy-floor", "1e-10", "--accuracy-threshold", "0.01"});
  ASSERT_TRUE(std::holds_alternative<RunOptions>(check));
  EXPECT_TRUE(std::get<RunOptions>(check).check_accuracy);
  EXPECT_EQ(std::get<RunOptions>(check).integrator, IntegratorKind::fixed);
  EXPECT_EQ(std::get<RunOptions>(check).accuracy.floor, 1e-10);
  EXPECT_EQ(std::get<RunOptions>(check).accuracy.threshold, 0.01);
}

TEST(CommandLine, BadOptionsEndWithStatusTwoAndOneLine) {
  struct Bad {
    std::vector<const char*> args;
    const char* says;
  };
  const std::vector<Bad> cases{
      {{"--integrator", "euler"}, "unknown integrator 'euler'"},
      {{"--integrator", "adaptive", "--rtol", "0"}, "--rtol: '0' is not a positive number"},
      {{"--integrator", "adaptive", "--rtol", "-1e-8"}, "'-1e-8' is not a positive number"},
      {{"--integrator", "adaptive", "--atol", "abc"}, "'abc' is not a positive number"},
      {{"--integrator", "adaptive", "--atol", "1e-20x"}, "'1e-20x' is not a positive number"},
      {{"--integrator", "adaptive", "--atol", "nan"}, "'nan' is not a positive number"},
      {{"--integrator", "adaptive", "--rtol", "inf"}, "'inf' is not a positive number"},
      {{"--check-accuracy", "--accuracy-threshold", "0"}, "--accuracy-threshold: '0' is not a positive number"},
      {{"--accuracy-floor", "1e-9"}, "--accuracy-floor requires --check-accuracy"},
      {{"--rtol", "1e-9"}, "apply to the adaptive integrator only"},
      {{"--check-accuracy", "--integrator", "adaptive"}, "--check-accuracy"},
  };
  for (const Bad& bad : cases) {
    ::testing::internal::CaptureStderr();
    const auto parsed = parse(bad.args);
    const std::string message = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(std::holds_alternative<int>(parsed)) << bad.says;
    EXPECT_EQ(std::get<int>(parsed), 2) << bad.says;
    EXPECT_EQ(message.rfind("radecp: ", 0), 0u) << message;
    EXPECT_NE(message.find(bad.says), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line: " << message;
  }
}

}  // namespace
}  // namespace radecp::driver
