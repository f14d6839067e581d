#pragma once
// The size of a case before its work buffers exist: the memory the calculation will need,
// estimated from its counts, held against a limit, and a warning when the species count
// makes every region slow.

#include <cstddef>
#include <cstdint>
#include <ostream>

namespace radecp::input {

inline constexpr std::uintmax_t default_work_memory_limit = std::uintmax_t{2} << 30;  // 2 GB

// Above this many species a region takes long enough to deserve a warning.
inline constexpr std::size_t slow_species_count = 200;

struct CaseCounts {
  std::size_t species = 0, regions = 0, reactions = 0, ecp_species = 0;
};

// Bytes of the per-case tables and work buffers: the four dense species x species
// matrices of the Newton iteration and the species vectors of the integrator, the state
// rows and rate constants of every region, the rate terms of every reaction and the
// tables of the corrosion-potential species.
std::uintmax_t work_memory_estimate(const CaseCounts& counts);

// How many ECP species the work-memory limit leaves room for.
std::size_t ecp_species_limit(std::uintmax_t work_memory_limit);

// Throws records::InputError when the estimate is above limit; writes a warning to
// diagnostics when the species count is above slow_species_count.
void check_case_size(const CaseCounts& counts, std::uintmax_t limit, std::ostream& diagnostics);

}  // namespace radecp::input
