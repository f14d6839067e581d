#pragma once
// Work storage of the region calculation, sized once per case.

namespace radecp::integrator {

class Workspace {
 public:
  explicit Workspace(int species_count) : species_count_(species_count) {}
  int species_count() const { return species_count_; }

 private:
  int species_count_;
};

}  // namespace radecp::integrator
