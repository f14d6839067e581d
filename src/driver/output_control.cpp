#include "driver/output_control.hpp"

namespace radecp::driver {

Outputs OutputControl::outputs(const std::array<std::ofstream*, 4>& files, std::ostream& diagnostics) {
  const auto stream = [&](std::size_t index) -> std::ostream& {
    if (opens(index)) return *files[index];
    return discard_;
  };
  return Outputs{stream(0), stream(1), stream(2), stream(3), quiet_ ? discard_ : console_, diagnostics};
}

model::FanOutSink& OutputControl::sinks(RecordSink& records, exports::ExportSink* exports,
                                        model::ResultSink* observer, int case_count) {
  if (quiet_) summary_.emplace(console_, case_count);
  QuietSink* summary = summary_ ? &*summary_ : nullptr;
  sinks_.emplace(std::initializer_list<model::ResultSink*>{&records, exports, observer, summary},
                 std::initializer_list<model::TraceSink*>{opens(0) ? &records : nullptr, exports});
  return *sinks_;
}

}  // namespace radecp::driver
