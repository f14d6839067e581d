#include "driver/cli.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace radecp::driver {
namespace {

TEST(CommandLine, SizeLimitsTakeBytesOrUnitsOf1024) {
  struct Case {
    std::vector<const char*> args;
    std::uintmax_t input_size, work_memory;
  };
  const Case cases[] = {
      {{"radecp"}, std::uintmax_t{64} << 20, std::uintmax_t{2} << 30},
      {{"radecp", "--max-input-size", "128MB", "."}, std::uintmax_t{128} << 20, std::uintmax_t{2} << 30},
      {{"radecp", "--max-work-memory", "4gb"}, std::uintmax_t{64} << 20, std::uintmax_t{4} << 30},
      {{"radecp", "--max-work-memory=1000", "--max-input-size", "2k"}, 2048, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const auto parsed = parse_command_line(static_cast<int>(c.args.size()), c.args.data());
    ASSERT_TRUE(std::holds_alternative<RunOptions>(parsed));
    EXPECT_EQ(std::get<RunOptions>(parsed).max_input_size, c.input_size);
    EXPECT_EQ(std::get<RunOptions>(parsed).max_work_memory, c.work_memory);
  }
  testing::internal::CaptureStderr();
  const std::vector<const char*> bad{"radecp", "--max-input-size", "lots"};
  EXPECT_EQ(std::get<int>(parse_command_line(3, bad.data())), 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("max-input-size"), std::string::npos);
}

}  // namespace
}  // namespace radecp::driver
