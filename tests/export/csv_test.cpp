// CSV records: quoting and numbers that read back to the same double.

#include "export/csv.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

namespace radecp::exports {
namespace {

std::string record(void (*fill)(CsvRow&)) {
  std::string buffer = "left over from the last record";
  std::ostringstream os;
  CsvRow row(buffer);
  fill(row);
  row.write(os);
  return os.str();
}

TEST(CsvRow, QuotesOnlyTheFieldsThatNeedItAndEndsWithCrLf) {
  EXPECT_EQ(record([](CsvRow& r) { r.text("H2O2").text("e,-").text("say \"hi\"").text("a\nb").empty().integer(-3); }),
            "H2O2,\"e,-\",\"say \"\"hi\"\"\",\"a\nb\",,-3\r\n");
}

TEST(CsvRow, WritesDoublesInTheShortestFormThatReadsBack) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {0.1, "0.1"},
      {1.0 / 3.0, "0.3333333333333333"},
      {1653, "1653"},
      {2.247051430697247e-06, "2.247051430697247e-06"},
      {1e-300, "1e-300"},
      {std::numeric_limits<double>::denorm_min(), "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {-1.5e22, "-1.5e+22"},
  };
  for (const auto& c : cases) {
    std::string buffer;
    std::ostringstream os;
    CsvRow(buffer).number(c.value).write(os);
    EXPECT_EQ(os.str(), std::string(c.text) + "\r\n");
    const double back = std::strtod(c.text, nullptr);
    EXPECT_EQ(std::memcmp(&back, &c.value, sizeof back), 0) << c.text;
  }
}

TEST(CsvRow, WritesValuesThatAreNotFiniteInFormsSpreadsheetsAndPandasRead) {
  EXPECT_EQ(record([](CsvRow& r) {
              r.number(std::numeric_limits<double>::quiet_NaN())
                  .number(-std::numeric_limits<double>::quiet_NaN())
                  .number(std::numeric_limits<double>::infinity())
                  .number(-std::numeric_limits<double>::infinity());
            }),
            "NaN,NaN,inf,-inf\r\n");
}

}  // namespace
}  // namespace radecp::exports
