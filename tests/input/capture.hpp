#pragma once
// Output streams held in memory, for tests that compare the records written.

#include <sstream>
#include <string>

#include "records/freeform.hpp"
#include "records/outputs.hpp"

namespace radecp::testing {

struct Captured {
  std::ostringstream regall1, outputf, regall3, regall2, console, diagnostics;
  Outputs out{regall1, outputf, regall3, regall2, console, diagnostics};
};

// The message of the input error that f throws, or "" when it throws none.
template <class F>
std::string input_error_of(F&& f) {
  try {
    f();
  } catch (const records::InputError& e) {
    return e.what();
  }
  return "";
}

inline records::FreeFormReader text_file(std::string name, std::string content) {
  return records::FreeFormReader(std::move(name), std::move(content));
}

}  // namespace radecp::testing
