#pragma once
// The reaction set of a case, indexed once per case for the rate loops.

#include "input/case.hpp"

namespace radecp::chemistry {

struct Mechanism {
  int species_count = 0;
  int reaction_count = 0;
};

Mechanism build_mechanism(const input::Case& case_data);

}  // namespace radecp::chemistry
