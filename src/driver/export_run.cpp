#include "driver/export_run.hpp"

#include <array>
#include <chrono>
#include <filesystem>
#include <utility>

#include "export/digest.hpp"

namespace radecp::driver {

namespace {

constexpr std::array<const char*, 6> input_names{"TITLE-INPUT.txt", "RT-INPUT.txt", "NodeConnect-k2.txt",
                                                 "REACTIONk-A.txt", "GVALUE.txt",   "ECP-INPUT.txt"};

exports::RunInfo run_info(const RunOptions& options) {
  exports::RunInfo info;
  info.program_version = RADECP_VERSION;
  std::filesystem::path deck = std::filesystem::absolute(options.folder).lexically_normal();
  if (!deck.has_filename() && deck.has_parent_path() && deck != deck.root_path()) deck = deck.parent_path();
  info.deck = deck.string();
  for (const char* name : input_names) info.inputs.push_back({name, exports::sha256_file(options.folder / name)});
  info.integrator = integrator_info(options);
  info.started = exports::iso_utc(std::chrono::system_clock::now());
  return info;
}

}  // namespace

exports::IntegratorInfo integrator_info(const RunOptions&) { return {"fixed", std::nullopt, std::nullopt}; }

std::optional<std::string> ExportRun::open() {
  if (!options_.export_results) return std::nullopt;
  if (auto failed = files_.open(options_.folder)) return failed;
  sink_ = std::make_unique<exports::ExportSink>(files_.targets(), run_info(options_));
  return std::nullopt;
}

void ExportRun::set_title(const input::Title& title) {
  if (!sink_) return;
  std::string text;  // the words joined by single blanks
  for (const Name& word : title) {
    if (word.trimmed().empty()) continue;
    if (!text.empty()) text += ' ';
    text += word.trimmed();
  }
  sink_->set_title(std::move(text));
}

std::optional<std::string> ExportRun::finish() {
  if (!sink_) return std::nullopt;
  sink_->finish();
  return files_.finish();
}

void ExportRun::stop(std::string_view message) {
  if (sink_) sink_->stop(message);
}

}  // namespace radecp::driver
