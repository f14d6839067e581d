#include "records/layout.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace radecp::records {
namespace {

struct Case {
  const char* layout;
  std::vector<Value> values;
  std::string text;  // the whole output of one write statement
};

std::string render(std::string_view layout, const std::vector<Value>& values) {
  std::string out;
  Layout(layout).render(values, out);
  return out;
}

std::string times(int n, const std::string& text) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

void check_table(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    EXPECT_EQ(render(c.layout, c.values), c.text);
  }
}

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(LayoutFields, WorkedRenderings) {
  check_table({
      {"(E10.2)", {123.0}, "  0.12E+03\n"},
      {"(E10.3)", {-0.001234}, "-0.123E-02\n"},
      {"(E12.3)", {5.0}, "   0.500E+01\n"},
      {"(1PE13.6)", {123.0}, " 1.230000E+02\n"},
      {"(1PE13.6)", {9.9999999}, " 1.000000E+01\n"},
      {"(1PE12.5)", {0.00001}, " 1.00000E-05\n"},
      {"(1PE13.6)", {2.5e300}, " 2.500000+300\n"},
      {"(I4)", {12LL}, "  12\n"},
      {"(A12)", {"O2   "}, "       O2   \n"},
  });
}

TEST(LayoutFields, RealRounding) {
  check_table({
      // 0.125 and 0.375 are exact binary values: ties go to the even digit.
      {"(E10.2)", {0.125}, "  0.12E+00\n"},
      {"(E10.2)", {0.375}, "  0.38E+00\n"},
      {"(E10.1)", {2.5}, "   0.2E+01\n"},
      {"(E10.1)", {3.5}, "   0.4E+01\n"},
      // rounding up to the next power of ten moves the exponent
      {"(1PE13.6)", {99999999.6}, " 1.000000E+08\n"},
      {"(E10.2)", {-0.0999}, " -0.10E+00\n"},
      {"(E10.2)", {9.99e98}, "  0.10+100\n"},
  });
}

TEST(LayoutFields, ExponentForms) {
  check_table({
      {"(1PE13.6)", {-1.5e-120}, "-1.500000-120\n"},
      {"(E10.3)", {1.5e-120}, " 0.150-119\n"},
      {"(E10.2)", {1.0e99}, "  0.10+100\n"},
      {"(E10.2)", {1.0e98}, "  0.10E+99\n"},
      {"(1PE13.6)", {1.0e99}, " 1.000000E+99\n"},
      {"(1PE13.6)", {1.0e-99}, " 1.000000E-99\n"},
      {"(1PE13.6)", {1.0e-100}, " 1.000000-100\n"},
      {"(1PE13.6)", {4.9406564584124654e-324}, " 4.940656-324\n"},
      {"(1PE13.6)", {1.7976931348623157e308}, " 1.797693+308\n"},
  });
}

TEST(LayoutFields, ZeroAndNotFinite) {
  check_table({
      {"(E10.2)", {0.0}, "  0.00E+00\n"},
      {"(1PE13.6)", {0.0}, " 0.000000E+00\n"},
      {"(1PE13.6)", {-0.0}, "-0.000000E+00\n"},
      {"(E10.2)", {-0.0}, " -0.00E+00\n"},
      {"(E10.2)", {nan}, "       NaN\n"},
      {"(E10.2)", {inf}, "  Infinity\n"},
      {"(E10.2)", {-inf}, " -Infinity\n"},
      {"(E8.2)", {inf}, "Infinity\n"},
      {"(E8.2)", {-inf}, "    -Inf\n"},
      {"(E3.1)", {inf}, "Inf\n"},
      {"(E3.1)", {-inf}, "***\n"},
      {"(E2.1)", {nan}, "**\n"},
  });
}

TEST(LayoutFields, NarrowFields) {
  check_table({
      {"(I3)", {1000LL}, "***\n"},
      {"(I3)", {-99LL}, "-99\n"},
      {"(I3)", {-100LL}, "***\n"},
      {"(I5)", {-42LL}, "  -42\n"},
      // one column too wide and starting with "0.": the leading zero gives way
      {"(E9.3)", {-0.001234}, "-.123E-02\n"},
      {"(E8.3)", {0.5}, ".500E+00\n"},
      {"(E8.3)", {1.0e100}, ".100+101\n"},
      {"(1PE12.6)", {-0.0}, "-.000000E+00\n"},
      {"(E8.3)", {-0.5}, "********\n"},
      {"(E6.2)", {123.0}, "******\n"},
      {"(1PE11.6)", {1.0}, "***********\n"},
      {"(i4, ',', 1pe13.6, ',', I10, ',', I10, ',',                     99(1pe13.6, ','))",
       {12345LL, 1.0, 5LL, 6LL, 2.0},
       "****, 1.000000E+00,         5,         6, 2.000000E+00,\n"},
  });
}

TEST(LayoutFields, CharacterValues) {
  check_table({
      {"(A5)", {"H2O2O2X"}, "H2O2O\n"},
      {"(A5)", {"H2"}, "   H2\n"},
      {"(A)", {"H2   "}, "H2   \n"},
      {"(A)", {""}, "\n"},
      {"(A12)", {"ABCDEFGHIJKLMN"}, "ABCDEFGHIJKL\n"},
  });
}

TEST(LayoutRecords, LiteralsAndRecordEnd) {
  check_table({
      {"(99(A, ','))", {"Output", "REG"}, "Output,REG,\n"},
      {"(1x,a,3A12)", {"ID    :", "H2O2 ", "O2   ", "H2   "}, " ID    :       H2O2        O2          H2   \n"},
      {"(a,i3,a,i3)",
       {" <<<<<<<<<<< Iteration no.->", 12LL, "Case #", 3LL},
       " <<<<<<<<<<< Iteration no.-> 12Case #  3\n"},
      {"(' NodeConnect-k2')", {}, " NodeConnect-k2\n"},
      {"(' RN; ', I10)", {}, " RN; \n"},
      {"(99(A, ','))", {}, "\n"},
      {"(I4, ',')", {5LL}, "   5,\n"},
      {"('Case: ', I5, 'iitermax: ', I5)", {1LL, 0LL}, "Case:     1iitermax:     0\n"},
      {"(' TISOL,(FSOLF(1), FSOLF(2)')", {}, " TISOL,(FSOLF(1), FSOLF(2)\n"},
      {"('#,RT, VAL(10)  ')", {}, "#,RT, VAL(10)  \n"},
      {"('it''s', 1X, \"q\")", {}, "it's q\n"},
      {"(' ISOLP,SOLPHH,SOLPHL,AAH0: ', I6, ',', 2(E10.2, ','), A5)",
       {3LL, 8.5, 6.5, "H+   "},
       " ISOLP,SOLPHH,SOLPHL,AAH0:      3,  0.85E+01,  0.65E+01,H+   \n"},
      {"(2(I10, ','), (E10.2, ','), (I10, ','), I10)",
       {1LL, 2LL, 1.0, 0LL, 0LL},
       "         1,         2,  0.10E+01,         0,         0\n"},
      // the scale factor of the first element stays in force for the plain e13.6
      {"(1pe13.6, ',', e13.6, ',', I5, ',', I10, ',', '0,',                     99(1pe13.6, ','))",
       {1e-6, 1e-6, 1LL, 10LL, 2.0},
       " 1.000000E-06, 1.000000E-06,    1,        10,0, 2.000000E+00,\n"},
      {"( I 4 , 1P E 13 . 6 )", {7LL, 1.0}, "   7 1.000000E+00\n"},
  });
}

TEST(LayoutRecords, Reversion) {
  std::vector<Value> ones(25, 1.0);
  std::vector<Value> halves{1LL};
  halves.insert(halves.end(), 15, 0.5);
  std::vector<Value> ecp_row{1LL, 2LL, 3LL, 4LL, 5LL, 6LL, 7LL, 8LL, 9LL, 1.0, 1.0, 10LL, 1.0, 11LL, 2.0};
  check_table({
      {"(20E10.3)", ones, times(20, " 0.100E+01") + "\n" + times(5, " 0.100E+01") + "\n"},
      {"(I4, ',,,', 10(E10.2, ','))", halves,
       "   1,,," + times(10, "  0.50E+00,") + "\n" + times(5, "  0.50E+00,") + "\n"},
      // back to the last group with its count
      {"(A, 2(I2, ';'))", {"x", 1LL, 2LL, 3LL, 4LL, 5LL}, "x 1; 2;\n 3; 4;\n 5;\n"},
      {"(9(I10, ','), 2(E10.3, ','), (I10, ','), E10.3)", ecp_row,
       "         1,         2,         3,         4,         5,         6,         7,         8,         9,"
       " 0.100E+01, 0.100E+01,        10, 0.100E+01\n        11, 0.200E+01\n"},
      // no group: back to the start; 1P stays in force on the new line
      {"(1x,a,1p3e12.5)", {"X", 1.0, 2.0, 3.0, "Y", 4.0}, " X 1.00000E+00 2.00000E+00 3.00000E+00\n Y 4.00000E+00\n"},
      {"(1pe10.2, 2(e10.2))", {1.0, 1.0, 1.0, 1.0, 1.0}, times(3, "  1.00E+00") + "\n" + times(2, "  1.00E+00") + "\n"},
  });
}

TEST(LayoutRecords, ScaleFactorStartsAtZeroInEveryStatement) {
  const Layout layout("(e10.2, 1pe10.2)");
  std::string out;
  const std::vector<Value> values{1.0, 1.0};
  layout.render(values, out);
  layout.render(values, out);
  EXPECT_EQ(out, "  0.10E+01  1.00E+00\n  0.10E+01  1.00E+00\n");
}

TEST(LayoutRecords, ValuesThatDoNotSuitTheLayoutAreRejected) {
  EXPECT_THROW(render("(I4)", {1.0}), std::invalid_argument);
  EXPECT_THROW(render("(E10.2)", {1LL}), std::invalid_argument);
  EXPECT_THROW(render("(A5)", {1.0}), std::invalid_argument);
  EXPECT_THROW(render("(I4)", {"x"}), std::invalid_argument);
  EXPECT_THROW(render("(' GVALUE')", {1LL}), std::invalid_argument);
}

TEST(LayoutParse, BadLayoutsAreRejected) {
  for (const char* text : {"I4", "(I4", "(I4) x", "(E10)", "(E10.0)", "(I)", "(I0)", "(2(3(I3)))", "(2P,E10.2)", "(Q5)",
                           "(0I4)", "(3'ab')", "('abc)"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(Layout{text}, std::invalid_argument);
  }
}

TEST(LayoutWrite, WritesWholeRecordsToTheStream) {
  std::ostringstream os;
  const Layout layout("(' RT-INPUT    REG ', I10)");
  write(os, layout, {2});
  write(os, layout, std::vector<Value>{3LL});
  write_free(os, "checkpoint4");
  EXPECT_EQ(os.str(), " RT-INPUT    REG          2\n RT-INPUT    REG          3\n checkpoint4\n");
}

}  // namespace
}  // namespace radecp::records
