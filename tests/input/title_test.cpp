// TITLE-INPUT.txt: title, counts and case table with their records.

#include "input/title.hpp"

#include <gtest/gtest.h>

#include "input/capture.hpp"

namespace radecp::input {
namespace {

TEST(TitleFile, ReadsAcrossLinesAndEchoesEveryRecord) {
  testing::Captured cap;
  records::FreeFormReader reader = testing::text_file("TITLE-INPUT.txt",
                                                      "TITLE WORDS ARE LONGWORDS HERE\n"
                                                      "A B C D E F G\n"
                                                      "2 0 ignored\n"
                                                      "1 2 3\n4 5 6\n"
                                                      "0.0,0.0,200.0,20.0,0.0,0.0 ignored\n");
  const TitleFile file = read_title(reader, cap.out);

  const std::string summary =
      " Summary of the INPUT data TITLEWORDSARE  LONGWHERE A    B    C    D    E    F    G    \n";
  EXPECT_EQ(cap.regall1.str(), summary);
  EXPECT_EQ(cap.regall3.str(), summary);
  EXPECT_EQ(cap.regall2.str(), summary);
  EXPECT_EQ(cap.outputf.str(), summary +
                                   "Case:     2iitermax:     0\n"
                                   "   0.100E+01   0.200E+01   0.300E+01   0.400E+01   0.500E+01   0.600E+01\n"
                                   "   0.000E+00   0.000E+00   0.200E+03   0.200E+02   0.000E+00   0.000E+00\n");
  EXPECT_EQ(file.title[3], Name::of("LONGW"));
  EXPECT_EQ(file.case_count, 2);
  EXPECT_EQ(file.iitermax, 0);
  EXPECT_EQ(file.iteration_limit, 10);
  ASSERT_EQ(file.cases.size(), 2u);
  EXPECT_EQ(file.cases[0], (model::CaseValues{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(file.cases[1], (model::CaseValues{0, 0, 200, 20, 0, 0}));
}

TEST(TitleFile, NoCaseLinesAreReadWithoutCases) {
  for (const char* counts : {"0 -3\n", "-1 -3\n"}) {
    testing::Captured cap;
    records::FreeFormReader reader = testing::text_file("TITLE-INPUT.txt", std::string("SHORT TITLE /\n") + counts);
    const TitleFile file = read_title(reader, cap.out);
    EXPECT_TRUE(file.cases.empty());
    EXPECT_EQ(file.iteration_limit, -3);
    EXPECT_EQ(file.title[1], Name::of("TITLE"));
    EXPECT_EQ(file.title[2], Name::of(""));
  }
}

TEST(TitleFile, MissingCaseLineStopsAfterTheRecordsWritten) {
  testing::Captured cap;
  records::FreeFormReader reader = testing::text_file("TITLE-INPUT.txt", "T /\n2 1\n1 2 3 4 5 6\n");
  const std::string error = testing::input_error_of([&] { read_title(reader, cap.out); });
  EXPECT_NE(error.find("TITLE-INPUT.txt"), std::string::npos) << error;
  EXPECT_NE(cap.outputf.str().find("   0.100E+01   0.200E+01"), std::string::npos);
}

}  // namespace
}  // namespace radecp::input
