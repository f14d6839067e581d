#include "export/files.hpp"

#include <system_error>

namespace radecp::exports {

namespace {
constexpr const char* results_name = ExportFiles::names[0];
constexpr const char* profiles_name = ExportFiles::names[1];
constexpr const char* summary_name = ExportFiles::names[2];
constexpr const char* summary_part_name = "summary.json.part";
}  // namespace

std::optional<std::string> ExportFiles::open(const std::filesystem::path& folder) {
  folder_ = folder;
  constexpr auto mode = std::ios::out | std::ios::trunc | std::ios::binary;
  results_.open(folder / results_name, mode);
  if (!results_) return (folder / results_name).string();
  profiles_.open(folder / profiles_name, mode);
  if (!profiles_) return (folder / profiles_name).string();
  if (!std::ofstream(folder / summary_name, mode)) return (folder / summary_name).string();
  return std::nullopt;
}

ExportTargets ExportFiles::targets() {
  return {results_, profiles_, [this](std::string_view text) { write_summary(text); }};
}

void ExportFiles::write_summary(std::string_view text) {
  const std::filesystem::path part = folder_ / summary_part_name;
  {
    std::ofstream out(part, std::ios::out | std::ios::trunc | std::ios::binary);
    out << text;
    out.close();
    if (!out) {
      summary_failed_ = true;
      return;
    }
  }
  std::error_code error;
  std::filesystem::rename(part, folder_ / summary_name, error);
  if (error) summary_failed_ = true;
}

std::optional<std::string> ExportFiles::flush() {
  results_.flush();
  profiles_.flush();
  if (!results_) return results_name;
  if (!profiles_) return profiles_name;
  if (summary_failed_) return summary_name;
  return std::nullopt;
}

}  // namespace radecp::exports
