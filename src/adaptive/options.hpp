#pragma once
// What the error-controlled integrator is asked for.

#include <vector>

#include "records/name.hpp"

namespace radecp::adaptive {

// Concentrations run from about 1e-25 mol/L (radicals outside the core) to 55 mol/L
// (water). An absolute tolerance of 1e-20 mol/L keeps every species above 1e-12 mol/L
// under relative control down to rtol = 1e-8, while the traces far below it no longer
// set the step. docs/guide/integrators.md gives the measurements.
inline constexpr double default_rtol = 1e-8;
inline constexpr double default_atol = 1e-20;  // mol/L

// An absolute tolerance of its own for one species.
struct SpeciesTolerance {
  Name species;
  double atol = default_atol;  // mol/L
};

struct Tolerances {
  double rtol = default_rtol;
  double atol = default_atol;                  // mol/L, every species without one of its own
  std::vector<SpeciesTolerance> species_atol;  // names that are not species are ignored
};

struct Options {
  Tolerances tolerances;
  long max_steps = 20000;  // per region; more is reported as a solver failure
};

}  // namespace radecp::adaptive
