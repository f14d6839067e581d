// What the options of a run change: the deck check before the run (--strict), the record
// files written (--records), and the console (--quiet). The defaults change nothing.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "driver/circuit_fixture.hpp"
#include "driver/run.hpp"

namespace radecp::driver {
namespace {

namespace fs = std::filesystem;
using testing::lines_of;

const std::array<const char*, 4> output_names{"REGALL1.DAT", " OUTPUTF.DAT", "REGALL3.DAT", " REGALL2.DAT"};

class RunOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "radecp-options-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    for (const auto& entry : fs::directory_iterator(fs::path(RADECP_EXAMPLES_DIR) / "tiny"))
      if (entry.path().extension() == ".txt") fs::copy_file(entry.path(), folder / entry.path().filename());
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string read(const std::string& name) const {
    std::ifstream in(folder / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void write(const std::string& name, const std::string& text) {
    fs::remove(folder / name);
    std::ofstream(folder / name, std::ios::binary) << text;
  }
  void edit(const std::string& name, const std::string& from, const std::string& to) {
    std::string text = read(name);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    write(name, text.replace(at, from.size(), to));
  }

  // Runs the deck; returns the status and keeps the console, the diagnostics and the output
  // files that exist afterwards, then removes those files.
  int run_with(RunOptions options) {
    options.folder = folder;
    console.str("");
    diagnostics.str("");
    const int status = run(options, console, diagnostics);
    outputs.clear();
    for (const char* name : output_names) {
      if (!fs::exists(folder / name)) continue;
      outputs[name] = read(name);
      fs::remove(folder / name);
    }
    return status;
  }

  fs::path folder;
  std::ostringstream console, diagnostics;
  std::map<std::string, std::string> outputs;  // file name -> content
};

TEST_F(RunOptionsTest, DeckWarningsGoToDiagnosticsBeforeTheRunAndChangeNoRecord) {
  ASSERT_EQ(run_with({}), 0);
  const auto clean_outputs = outputs;
  const std::string clean_console = console.str();
  EXPECT_EQ(diagnostics.str(), "");

  write("GVALUE.txt", read("GVALUE.txt") + "end of the yields\n");
  ASSERT_EQ(run_with({}), 0);
  EXPECT_EQ(diagnostics.str(),
            "radecp: warning: GVALUE.txt, line 9: this line and those after it are never read (is the G-value line "
            "count too small?)\n");
  EXPECT_EQ(outputs, clean_outputs);
  EXPECT_EQ(console.str(), clean_console);
}

TEST_F(RunOptionsTest, StrictStopsOnWarningsBeforeAnyOutputFileIsOpened) {
  edit("RT-INPUT.txt", "1.0 558.0", "1.0 5580.0");
  write(" OUTPUTF.DAT", "the previous results\n");
  RunOptions strict;
  strict.strict = true;
  strict.folder = folder;
  EXPECT_EQ(run(strict, console, diagnostics), 2);
  const std::vector<std::string> messages = lines_of(diagnostics.str());
  ASSERT_EQ(messages.size(), 2u) << diagnostics.str();
  EXPECT_TRUE(messages[0].starts_with("radecp: warning: RT-INPUT.txt, line 2: region 1: temperature TEM 5580 K"));
  EXPECT_EQ(messages[1],
            "radecp: --strict: the deck check found 1 warning; the run stops before writing any output file");
  EXPECT_EQ(console.str(), "");
  EXPECT_EQ(read(" OUTPUTF.DAT"), "the previous results\n");
  for (const char* name : {"REGALL1.DAT", "REGALL3.DAT", " REGALL2.DAT"}) EXPECT_FALSE(fs::exists(folder / name));
}

TEST_F(RunOptionsTest, ResultRecordsAloneAreThoseOfAFullRunAndTheOtherFilesAreLeftAlone) {
  ASSERT_EQ(run_with({}), 0);
  const auto full = outputs;
  const std::string full_console = console.str();

  write("REGALL1.DAT", "an earlier trace\n");
  RunOptions results;
  results.records = RecordSet::results;
  results.folder = folder;
  console.str("");
  ASSERT_EQ(run(results, console, diagnostics), 0) << diagnostics.str();
  EXPECT_EQ(read("REGALL1.DAT"), "an earlier trace\n");
  EXPECT_FALSE(fs::exists(folder / "REGALL3.DAT"));
  EXPECT_EQ(read(" OUTPUTF.DAT"), full.at(" OUTPUTF.DAT"));
  EXPECT_EQ(read(" REGALL2.DAT"), full.at(" REGALL2.DAT"));
  EXPECT_EQ(console.str(), full_console);
}

TEST_F(RunOptionsTest, QuietGivesOneLinePerCaseAndATableOfPotentialsAndKeepsTheFiles) {
  edit("TITLE-INPUT.txt", "\n1 2\n", "\n2 2\n");
  write("TITLE-INPUT.txt", read("TITLE-INPUT.txt") + "0.0 0.0 100.0 20.0 0.0 0.0\n");
  ASSERT_EQ(run_with({}), 0);
  const auto full = outputs;

  RunOptions quiet;
  quiet.quiet = true;
  ASSERT_EQ(run_with(quiet), 0) << diagnostics.str();
  EXPECT_EQ(outputs, full);
  const std::vector<std::string> lines = lines_of(console.str());
  ASSERT_EQ(lines.size(), 6u) << console.str();
  const std::regex case_1(
      "case 1: B 0 ppm, Li 0 ppm, O2 200 ppb, H2 20 ppb, H2O2 0 ppb, injected H2 0 ppb; 2 passages, not converged "
      "\\(iteration limit\\); errors H2O2 1\\.20e-01 O2 1\\.99e-01 H2 5\\.88e-03; [0-9]+\\.[0-9]{2} s");
  EXPECT_TRUE(std::regex_match(lines[0], case_1)) << lines[0];
  EXPECT_TRUE(lines[1].starts_with("case 2: B 0 ppm, Li 0 ppm, O2 100 ppb, ")) << lines[1];
  EXPECT_EQ(lines[2], "Corrosion potential, V (SHE), last passage");
  EXPECT_EQ(lines[3], "region   case 1   case 2");
  // Case 1 as in the records: +1.161250E-01 and +1.292521E-01 in the last passage.
  EXPECT_TRUE(lines[4].starts_with("     1  +0.1161  ")) << lines[4];
  EXPECT_TRUE(lines[5].starts_with("     2  +0.1293  ")) << lines[5];
}

}  // namespace
}  // namespace radecp::driver
