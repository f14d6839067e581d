#include "records/message.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace radecp::records {
namespace {

TEST(QuoteValue, EscapesControlAndNonAsciiBytesAndCutsLongValues) {
  using namespace std::string_literals;
  EXPECT_EQ(quote_value("55B.0"), "'55B.0'");
  EXPECT_EQ(quote_value("a\rb\nc\td\0e\x1b[2J\x7f\xff"s), "'a\\rb\\nc\\td\\x00e\\x1b[2J\\x7f\\xff'");
  EXPECT_EQ(quote_value(std::string(40, 'x')), "'" + std::string(40, 'x') + "'");
  EXPECT_EQ(quote_value(std::string(10'000'000, 'x')), "'" + std::string(40, 'x') + "…' (10000000 characters)");
  // The cut counts the bytes of the value, before they are escaped.
  std::string escaped_returns;
  for (int i = 0; i < 40; ++i) escaped_returns += "\\r";
  EXPECT_EQ(quote_value(std::string(41, '\r')), "'" + escaped_returns + "…' (41 characters)");
}

TEST(SizeText, UsesTheLargestBinaryUnitWithOneDecimalWhenNotWhole) {
  EXPECT_EQ(size_text(0), "0 bytes");
  EXPECT_EQ(size_text(1023), "1023 bytes");
  EXPECT_EQ(size_text(1024), "1 KB");
  EXPECT_EQ(size_text(std::uintmax_t{64} << 20), "64 MB");
  EXPECT_EQ(size_text(std::uintmax_t{2} << 30), "2 GB");
  EXPECT_EQ(size_text(3206406400), "3.0 GB");
  EXPECT_EQ(size_text(1536), "1.5 KB");
}

TEST(CauseOf, GivesTheSystemTextInLowerCase) {
  EXPECT_EQ(cause_of(ENOSPC), "no space left on device");
  EXPECT_EQ(cause_of(EACCES), "permission denied");
}

}  // namespace
}  // namespace radecp::records
