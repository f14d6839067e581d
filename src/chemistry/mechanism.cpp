#include "chemistry/mechanism.hpp"

namespace radecp::chemistry {

Mechanism build_mechanism(const input::Case& case_data) {
  Mechanism m;
  m.species_count = case_data.species_count;
  m.reaction_count = case_data.reaction_count();
  return m;
}

}  // namespace radecp::chemistry
