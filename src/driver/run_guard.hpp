#pragma once
// What stops a run between two regions: an interruption by SIGINT or SIGTERM, noticed at
// the end of a region, where every output file ends at a record boundary.

#include <functional>

#include "model/sink.hpp"

namespace radecp::driver {

// Installs the handlers of SIGINT and SIGTERM. The first signal only sets a flag that the
// run reads at the end of each region; a second one ends the program at once.
void catch_interruptions();

// The number of the first signal received since catch_interruptions(), or 0.
int interruption_signal();

// Where a run was interrupted.
struct Interrupted {
  int signal = 0;
  int case_number = 0, passage = 0, region = 0;
};

// Calls region_end after the result of a region, its last record. As the last sink of a
// fan-out it runs once every other sink has the region's result.
class RegionEnds final : public model::ResultSink {
 public:
  using Callback = std::function<void(const model::PassageInfo&, int region_number)>;
  explicit RegionEnds(Callback region_end) : region_end_(std::move(region_end)) {}

  void region_result(const model::PassageInfo& passage, const model::DataSt& datast, std::span<const double>,
                     double) override {
    region_end_(passage, datast.region_index);
  }

 private:
  Callback region_end_;
};

}  // namespace radecp::driver
