#include "driver/output_control.hpp"

namespace radecp::driver {

Outputs OutputControl::outputs(const std::array<std::ofstream*, 4>& files, std::ostream& diagnostics) {
  const auto stream = [&](std::size_t index) -> std::ostream& {
    if (opens(index)) return *files[index];
    return discard_;
  };
  return Outputs{stream(0), stream(1), stream(2), stream(3), quiet_ ? discard_ : console_, diagnostics};
}

model::ResultSink& OutputControl::results(model::ResultSink& records, int case_count) {
  if (!quiet_) return records;
  summary_.emplace(console_, case_count);
  both_.emplace(std::vector<model::ResultSink*>{&records, &*summary_});
  return *both_;
}

}  // namespace radecp::driver
