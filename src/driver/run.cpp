#include "driver/run.hpp"

#include <array>
#include <fstream>
#include <optional>
#include <string>

#include "accuracy/check.hpp"
#include "adaptive/integrator.hpp"
#include "driver/check_command.hpp"
#include "driver/export_run.hpp"
#include "driver/output_control.hpp"
#include "driver/record_sink.hpp"
#include "driver/run_case.hpp"
#include "ecp/ecpcal.hpp"
#include "input/reader.hpp"
#include "input/title.hpp"
#include "integrator/vorn.hpp"
#include "model/fan_out.hpp"
#include "records/freeform.hpp"

namespace radecp::driver {

namespace {

// The four record files, and the table of the accuracy check when it is asked for.
struct OutputFiles {
  std::ofstream regall1, outputf, regall3, regall2, accuracy;
  std::array<const char*, 5> names{"REGALL1.DAT", " OUTPUTF.DAT", "REGALL3.DAT", " REGALL2.DAT", "accuracy.csv"};

  std::array<std::ofstream*, 5> streams() { return {&regall1, &outputf, &regall3, &regall2, &accuracy}; }

  void flush() {
    for (std::ofstream* file : streams())
      if (file->is_open()) file->flush();
  }

  // Flushes the files; returns the name of one whose records could not all be written.
  std::optional<std::string> finish() {
    flush();
    const auto all = streams();
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i]->is_open() && !*all[i]) return names[i];
    return std::nullopt;
  }
};

// Opens the output files that the run writes from their beginning; returns the name of one
// that cannot be opened.
std::optional<std::string> open_outputs(const std::filesystem::path& folder, const OutputControl& control,
                                        bool with_accuracy, OutputFiles& files) {
  // Two of the names begin with a blank that is part of the name on disk.
  const auto streams = files.streams();
  for (std::size_t i = 0; i < streams.size(); ++i) {
    if (!(i < 4 ? control.opens(i) : with_accuracy)) continue;
    const std::filesystem::path path = folder / files.names[i];
    streams[i]->open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!*streams[i]) return path.string();
  }
  return std::nullopt;
}

// observer, when given, sees every result after the record and export files.
void run_cases(records::FreeFormReader& title_reader, input::InputFiles& inputs, Outputs& out,
               const RegionPhysics& physics, ExportRun& exports, OutputControl& control,
               model::ResultSink* observer) {
  const input::TitleFile title = input::read_title(title_reader, out);
  RecordSink records(out, title.title);
  exports.set_title(title.title);
  model::FanOutSink& sinks =
      control.sinks(records, exports.sink(), observer, static_cast<int>(title.cases.size()));
  const CircuitServices services{physics.integrator, physics.potential, sinks, sinks, out.diagnostics};
  RunState state;
  int case_number = 0;
  for (const model::CaseValues& values : title.cases) {
    const model::Case data = input::read_case(inputs, values, out);
    run_case(data, ++case_number, title.iteration_limit, state, services);
  }
}

}  // namespace

int run(const RunOptions& options, std::ostream& console, std::ostream& diagnostics) {
  if (options.integrator == IntegratorKind::adaptive) {
    const adaptive::Tolerances& t = options.adaptive.tolerances;
    console << " Integrator: adaptive (CVODE BDF), rtol " << t.rtol << ", atol " << t.atol << " mol/L\n";
    adaptive::AdaptiveIntegrator integrator(options.adaptive);
    return run(options, console, diagnostics, {integrator, ecp::ecpcal});
  }
  integrator::FixedStepIntegrator fixed;
  return run(options, console, diagnostics, {fixed, ecp::ecpcal});
}

int run(const RunOptions& options, std::ostream& console, std::ostream& diagnostics, const RegionPhysics& physics) {
  const std::filesystem::path& folder = options.folder;
  OutputFiles files;
  ExportRun exports(options);
  OutputControl control(options, console);
  try {
    if (const auto stop = check_before_run(options, diagnostics)) return *stop;
    records::FreeFormReader title_reader = records::FreeFormReader::open(folder / "TITLE-INPUT.txt", "TITLE-INPUT.txt");
    input::InputFiles inputs = input::InputFiles::open(folder);
    if (const auto failed = open_outputs(folder, control, options.check_accuracy, files)) {
      diagnostics << "radecp: cannot open the output file \"" << *failed << "\" for writing\n";
      return 2;
    }
    if (const auto failed = exports.open()) {
      diagnostics << "radecp: cannot open the output file \"" << *failed << "\" for writing\n";
      return 2;
    }
    Outputs out = control.outputs({&files.regall1, &files.outputf, &files.regall3, &files.regall2}, diagnostics);
    std::optional<accuracy::AccuracyCheck> check;
    if (options.check_accuracy)
      check.emplace(physics.integrator, options.adaptive, options.accuracy, files.accuracy, diagnostics);
    run_cases(title_reader, inputs, out, check ? RegionPhysics{*check, physics.potential} : physics, exports, control,
              check ? &*check : nullptr);
    // A full disk must not pass for a complete run.
    if (const auto failed = files.finish()) {
      diagnostics << "radecp: could not write all records to \"" << *failed << "\" (is the disk full?)\n";
      return 2;
    }
    if (const auto failed = exports.finish()) {
      diagnostics << "radecp: could not write all records to \"" << *failed << "\" (is the disk full?)\n";
      return 2;
    }
    return 0;
  } catch (const records::InputError& error) {
    files.flush();
    exports.stop(error.what());
    console.flush();
    diagnostics << "radecp: " << error.what() << '\n';
    return 2;
  }
}

}  // namespace radecp::driver
