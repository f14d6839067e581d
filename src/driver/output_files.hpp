#pragma once
// The four output files of a run: checked before any of them is truncated, opened, and
// checked again after every region so that a write failure stops the run at once.

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

namespace radecp::driver {

// An output file that cannot be opened or written; the message names it and the cause.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws OutputError unless every path can be opened for writing. Nothing is created or
// truncated: an existing file is opened for writing and closed again, and a new one needs
// a folder that takes new files. Regular files and devices (such as /dev/null) pass;
// directories, pipes and sockets do not.
void check_writable(std::span<const std::filesystem::path> paths);

class OutputFiles {
 public:
  explicit OutputFiles(const std::filesystem::path& folder);

  // The paths of "REGALL1.DAT", " OUTPUTF.DAT", "REGALL3.DAT" and " REGALL2.DAT" (two names
  // begin with a blank that is part of the name on disk).
  const std::array<std::filesystem::path, 4>& paths() const { return paths_; }

  // Opens the four files from their beginning; throws OutputError naming one that cannot be opened.
  void open();

  std::ofstream regall1, outputf, regall3, regall2;

  // Flushes every file; the message of the first whose records could not all be written.
  std::optional<std::string> flush();
  // Flushes every file; throws OutputError when one could not be written.
  void check();

 private:
  std::array<std::ofstream*, 4> streams() { return {&regall1, &outputf, &regall3, &regall2}; }
  std::array<std::filesystem::path, 4> paths_;
  std::array<int, 4> write_errors_{};  // errno at the first failed flush of each file
};

}  // namespace radecp::driver
