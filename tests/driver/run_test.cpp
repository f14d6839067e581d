// Whole runs in a folder of their own.

#include "driver/run.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "driver/circuit_fixture.hpp"
#include "ecp/ecpcal.hpp"

namespace radecp::driver {
namespace {

namespace fs = std::filesystem;
using testing::lines_of;

const std::array<const char*, 6> input_names{"TITLE-INPUT.txt", "RT-INPUT.txt", "NodeConnect-k2.txt",
                                             "REACTIONk-A.txt", "GVALUE.txt",   "ECP-INPUT.txt"};
const std::array<const char*, 4> output_names{"REGALL1.DAT", " OUTPUTF.DAT", "REGALL3.DAT", " REGALL2.DAT"};

const std::string tiny_summary =
    " Summary of the INPUT data TINY 2    REGN TEST DECK .    .    .    .    .    .    .    ";

class RunFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "radecp-driver-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override { fs::remove_all(folder); }

  void copy_tiny_deck() {
    for (const char* name : input_names) fs::copy_file(fs::path(RADECP_EXAMPLES_DIR) / "tiny" / name, folder / name);
  }
  void write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
  std::string read(const std::string& name) const {
    std::ifstream in(folder / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Replaces every occurrence of from by to in the file.
  void edit(const std::string& name, const std::string& from, const std::string& to) {
    std::string text = read(name);
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
    fs::remove(folder / name);
    write(name, text);
  }
  int run_here() { return run({folder}, console, diagnostics); }
  // With regions that pass their inlet through, for tests of the run around them.
  int run_passing_through() {
    testing::FakeIntegrator fake;
    return run({folder}, console, diagnostics, {fake, ecp::ecpcal});
  }

  fs::path folder;
  std::ostringstream console, diagnostics;
};

TEST_F(RunFolder, TheTinyDeckRunsToTheEndWritingEveryFileFromItsBeginning) {
  copy_tiny_deck();
  write(" REGALL2.DAT", std::string(5000, 'x') + "\n");
  ASSERT_EQ(run_here(), 0) << diagnostics.str();
  for (const char* name : output_names) {
    const std::vector<std::string> lines = lines_of(read(name));
    ASSERT_FALSE(lines.empty()) << name;
    EXPECT_EQ(lines.front(), tiny_summary) << name;
  }
  EXPECT_EQ(read(" REGALL2.DAT").find('x'), std::string::npos);
  EXPECT_NE(console.str().find(" ID    :       H2O2        O2          H2   \n"), std::string::npos);
}

TEST_F(RunFolder, AnIterationLimitReadAsZeroRunsTenPassagesAndEchoesZero) {
  copy_tiny_deck();
  edit("TITLE-INPUT.txt", "\n1 2\n", "\n1 0\n");
  ASSERT_EQ(run_passing_through(), 0) << diagnostics.str();
  EXPECT_EQ(lines_of(read(" OUTPUTF.DAT"))[1], "Case:     1iitermax:     0");
  std::size_t headers = 0;
  for (const std::string& line : lines_of(read(" REGALL2.DAT")))
    headers += line.rfind(" <<<<<<<<<<< Iteration no.->", 0) == 0;
  EXPECT_EQ(headers, 10u);
}

// A run that cannot start leaves the results of the previous run as they were.
TEST_F(RunFolder, AMissingInputStopsTheRunBeforeAnyOutputIsTouched) {
  copy_tiny_deck();
  ASSERT_EQ(run_passing_through(), 0) << diagnostics.str();
  std::array<std::string, 4> previous;
  for (std::size_t i = 0; i < output_names.size(); ++i) previous[i] = read(output_names[i]);

  for (const char* missing : {"GVALUE.txt", "TITLE-INPUT.txt"}) {
    fs::remove(folder / missing);
    diagnostics.str("");
    EXPECT_EQ(run_here(), 2);
    EXPECT_EQ(diagnostics.str(), std::string("radecp: ") + missing + ": the file does not exist\n");
    for (std::size_t i = 0; i < output_names.size(); ++i) EXPECT_EQ(read(output_names[i]), previous[i]) << output_names[i];
  }
}

TEST_F(RunFolder, AnEmptyFolderStopsTheRunNamingTheTitleFileAndCreatesNothing) {
  EXPECT_EQ(run_here(), 2);
  EXPECT_EQ(diagnostics.str(), "radecp: TITLE-INPUT.txt: the file does not exist\n");
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(RunFolder, AnOutputFileThatCannotBeOpenedStopsTheRunNamingIt) {
  copy_tiny_deck();
  fs::create_directory(folder / "REGALL3.DAT");
  EXPECT_EQ(run_here(), 2);
  EXPECT_NE(diagnostics.str().find("REGALL3.DAT"), std::string::npos) << diagnostics.str();
}

TEST_F(RunFolder, AFullDiskIsNotReportedAsSuccess) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  copy_tiny_deck();
  fs::create_symlink("/dev/full", folder / "REGALL3.DAT");
  EXPECT_EQ(run_passing_through(), 2);
  EXPECT_NE(diagnostics.str().find("\"REGALL3.DAT\""), std::string::npos) << diagnostics.str();
}

TEST_F(RunFolder, ASpeciesListWithoutPeroxideStopsTheRunAfterTheCaseEcho) {
  copy_tiny_deck();
  edit("REACTIONk-A.txt", "H2O2", "PERX");
  EXPECT_EQ(run_here(), 2);
  EXPECT_NE(diagnostics.str().find("REACTIONk-A.txt"), std::string::npos) << diagnostics.str();
  EXPECT_NE(diagnostics.str().find("\"H2O2\""), std::string::npos) << diagnostics.str();
  EXPECT_NE(read(" OUTPUTF.DAT").find("\n ECP-INPUT\n"), std::string::npos);
  EXPECT_EQ(lines_of(read(" REGALL2.DAT")), std::vector<std::string>{tiny_summary});
}

}  // namespace
}  // namespace radecp::driver
