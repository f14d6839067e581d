#include "driver/run.hpp"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <exception>
#include <new>
#include <string>

#include "driver/output_files.hpp"
#include "driver/record_sink.hpp"
#include "driver/run_case.hpp"
#include "driver/run_guard.hpp"
#include "ecp/ecpcal.hpp"
#include "input/reader.hpp"
#include "input/title.hpp"
#include "integrator/vorn.hpp"
#include "records/freeform.hpp"
#include "records/message.hpp"

namespace radecp::driver {

namespace {

// The six input files, held in memory.
struct InputDeck {
  records::FreeFormReader title;
  input::InputFiles cases;
};

// The folder must exist and be searchable before anything in it is looked at.
void check_folder(const std::filesystem::path& folder) {
  if (::access(folder.c_str(), X_OK) == 0) return;
  const int error = errno;
  const std::string why = error == ENOENT    ? "it does not exist"
                          : error == EACCES  ? "permission denied"
                          : error == ENOTDIR ? "it is not a folder"
                                             : records::cause_of(error);
  throw records::InputError("cannot use the folder \"" + folder.string() + "\": " + why);
}

// Loads the six inputs; a file that does not exist, cannot be read, is not a regular file or
// is above the size limit stops the run here, before any output file is touched.
InputDeck load_inputs(const RunOptions& options) {
  return {records::FreeFormReader::open(options.folder / "TITLE-INPUT.txt", "TITLE-INPUT.txt", options.max_input_size),
          input::InputFiles::open(options.folder, options.max_input_size)};
}

// At the end of every region: every record so far goes to disk, a write failure stops the
// run at once, and so does an interruption.
void end_region(OutputFiles& files, std::ostream& console, const model::PassageInfo& passage, int region) {
  files.check();
  console.flush();
  if (const int signal = interruption_signal()) throw Interrupted{signal, passage.case_index, passage.iteration, region};
}

void run_cases(InputDeck& deck, OutputFiles& files, Outputs& out, const RunOptions& options,
               const RegionPhysics& physics) {
  const input::TitleFile title = input::read_title(deck.title, out);
  RecordSink records(out, title.title);
  RegionEnds results(records, [&](const model::PassageInfo& passage, int region) {
    end_region(files, out.console, passage, region);
  });
  const CircuitServices services{physics.integrator, physics.potential, results, records, out.diagnostics};
  RunState state;
  int case_number = 0;
  for (const model::CaseValues& values : title.cases) {
    const model::Case data = input::read_case(deck.cases, values, out, options.max_work_memory);
    files.check();  // the echo of the case is written
    run_case(data, ++case_number, title.iteration_limit, state, services);
  }
}

// A stop: every record written so far is flushed and kept; a write failure is reported
// before the reason of the stop, which may be its consequence.
int stop(OutputFiles& files, std::ostream& console, std::ostream& diagnostics, const std::string& why, int status) {
  console.flush();
  if (const auto failure = files.flush()) diagnostics << "radecp: " << *failure << '\n';
  diagnostics << "radecp: " << why << '\n';
  return status;
}

std::string interrupted_message(const Interrupted& at) {
  const char* name = at.signal == SIGINT ? "SIGINT" : at.signal == SIGTERM ? "SIGTERM" : "a signal";
  return std::string("interrupted by ") + name + " after case " + std::to_string(at.case_number) + ", passage " +
         std::to_string(at.passage) + ", region " + std::to_string(at.region) +
         "; the output files hold every record up to there";
}

}  // namespace

int run(const RunOptions& options, std::ostream& console, std::ostream& diagnostics) {
  integrator::FixedStepIntegrator fixed;
  return run(options, console, diagnostics, {fixed, ecp::ecpcal});
}

// The steps of a run, in this order: the folder, the inputs (all six read into memory), the
// outputs (each can be opened for writing; none is touched), then the outputs are opened
// from their beginning and the cases run.
int run(const RunOptions& options, std::ostream& console, std::ostream& diagnostics, const RegionPhysics& physics) {
  OutputFiles files(options.folder);
  try {
    check_folder(options.folder);
    InputDeck deck = load_inputs(options);
    check_writable(files.paths());
    files.open();
    Outputs out{files.regall1, files.outputf, files.regall3, files.regall2, console, diagnostics};
    run_cases(deck, files, out, options, physics);
    files.check();
    return 0;
  } catch (const records::InputError& error) {
    return stop(files, console, diagnostics, error.what(), 2);
  } catch (const OutputError& error) {
    console.flush();
    files.flush();
    diagnostics << "radecp: " << error.what() << '\n';
    return 2;
  } catch (const Interrupted& at) {
    return stop(files, console, diagnostics, interrupted_message(at), 128 + at.signal);
  } catch (const std::bad_alloc&) {
    return stop(files, console, diagnostics, "out of memory; the output files hold every record written before", 2);
  } catch (const std::exception& error) {
    return stop(files, console, diagnostics, error.what(), 2);
  }
}

}  // namespace radecp::driver
