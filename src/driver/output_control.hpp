#pragma once
// What --records and --quiet change in a run: the record files it opens, where the records
// of the others and the console lines of the records go, and the console summary that
// replaces those lines.

#include <array>
#include <fstream>
#include <optional>
#include <ostream>

#include "driver/options.hpp"
#include "driver/quiet_sink.hpp"
#include "driver/result_fanout.hpp"
#include "model/sink.hpp"
#include "records/null_stream.hpp"
#include "records/outputs.hpp"

namespace radecp::driver {

class OutputControl {
 public:
  OutputControl(const RunOptions& options, std::ostream& console)
      : records_(options.records), quiet_(options.quiet), console_(console) {}

  // Whether the run opens output file index: 0 REGALL1.DAT, 1 OUTPUTF.DAT, 2 REGALL3.DAT,
  // 3 REGALL2.DAT.
  bool opens(std::size_t index) const { return records_ == RecordSet::all || index == 1 || index == 3; }

  // The streams of the run from the four files in that order: a file not opened, and the
  // console lines of the records under --quiet, go to a null stream.
  Outputs outputs(const std::array<std::ofstream*, 4>& files, std::ostream& diagnostics);

  // The sink the circuit reports to: records alone, or with the quiet summary of the
  // case_count cases of the run beside it.
  model::ResultSink& results(model::ResultSink& records, int case_count);

  // The sink of the integrator trace: records, or none when REGALL1.DAT is not written.
  model::TraceSink& trace(model::TraceSink& records) { return opens(0) ? records : no_trace_; }

 private:
  RecordSet records_;
  bool quiet_;
  std::ostream& console_;
  records::NullStream discard_;
  model::TraceSink no_trace_;
  std::optional<QuietSink> summary_;
  std::optional<ResultFanout> both_;
};

}  // namespace radecp::driver
