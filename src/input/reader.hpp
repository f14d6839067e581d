#pragma once
// The case reader: the five per-case input files, their echoes and the derived case.

#include <filesystem>
#include <ostream>

#include "model/case.hpp"
#include "records/freeform.hpp"
#include "records/outputs.hpp"

namespace radecp::input {

struct InputFiles {
  records::FreeFormReader regions;      // "RT-INPUT.txt"
  records::FreeFormReader connections;  // "NodeConnect-k2.txt"
  records::FreeFormReader reactions;    // "REACTIONk-A.txt"
  records::FreeFormReader gvalues;      // "GVALUE.txt"
  records::FreeFormReader ecp;          // "ECP-INPUT.txt"

  // Loads the five files from the folder; a missing file fails at its first read.
  static InputFiles open(const std::filesystem::path& folder);
};

// Rewinds and reads the five files with their echo records (OUTPUTF.DAT, REGALL3.DAT,
// console) and derives the case. Throws records::InputError on bad input.
model::Case read_case(InputFiles& files, const model::CaseValues& values, Outputs& out);

// The same case from input held in memory; writes the console lines of the derivation.
model::Case derive_case(model::CaseFiles files, const model::CaseValues& values, std::ostream& console);

}  // namespace radecp::input
