// The command line: the run options, the check subcommand, and messages of one line.

#include "driver/cli.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace radecp::driver {
namespace {

namespace fs = std::filesystem;

std::variant<RunOptions, int> parse(std::vector<std::string> words) {
  words.insert(words.begin(), "/some/build/path/radecp");
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  return parse_command_line(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, OptionsAndTheCheckSubcommand) {
  const std::string here = fs::temp_directory_path().string();
  struct Case {
    std::vector<std::string> words;
    bool check, strict, quiet;
    RecordSet records;
  };
  const Case cases[] = {
      {{}, false, false, false, RecordSet::all},
      {{"--records", "results", "--quiet", here}, false, false, true, RecordSet::results},
      {{"--strict", "--records=all", here}, false, true, false, RecordSet::all},
      {{"check", here}, true, false, false, RecordSet::all},
      {{"check", "--strict", here}, true, true, false, RecordSet::all},
  };
  for (const Case& c : cases) {
    const auto parsed = parse(c.words);
    ASSERT_TRUE(std::holds_alternative<RunOptions>(parsed)) << ::testing::PrintToString(c.words);
    const RunOptions& options = std::get<RunOptions>(parsed);
    EXPECT_EQ(options.check, c.check);
    EXPECT_EQ(options.strict, c.strict);
    EXPECT_EQ(options.quiet, c.quiet);
    EXPECT_EQ(options.records, c.records);
    EXPECT_EQ(options.folder, c.words.empty() ? fs::path(".") : fs::path(here));
  }
}

TEST(CommandLine, ErrorsAreOneLineOfTheProgramWithStatus2) {
  const std::vector<std::string> bad[] = {
      {"--records", "trace"}, {"--no-such-option"}, {"/no/such/folder"}, {"check", "/no/such/folder"}, {"a", "b"}};
  for (const auto& words : bad) {
    ::testing::internal::CaptureStderr();
    const auto parsed = parse(words);
    const std::string message = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(std::holds_alternative<int>(parsed));
    EXPECT_EQ(std::get<int>(parsed), 2);
    EXPECT_TRUE(message.starts_with("radecp: ")) << message;
    EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
  }
}

TEST(CommandLine, HelpNamesTheProgramTheExitStatusesAndTheGuide) {
  ::testing::internal::CaptureStdout();
  const auto parsed = parse({"--help"});
  const std::string help = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(std::holds_alternative<int>(parsed));
  EXPECT_EQ(std::get<int>(parsed), 0);
  EXPECT_NE(help.find("Usage: radecp "), std::string::npos) << help;
  EXPECT_EQ(help.find("/some/build/path"), std::string::npos) << help;
  for (const char* part : {"Exit status: 0", "1 `radecp check` found warnings only", "2 the run stopped",
                           "share/doc/radecp/user-guide.md", "--records", "--quiet", "--strict", "check"})
    EXPECT_NE(help.find(part), std::string::npos) << part << "\n" << help;
}

}  // namespace
}  // namespace radecp::driver
