#pragma once
// One region of an example deck, read from examples/, ready to integrate.

#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "chemistry/gas.hpp"
#include "chemistry/mechanism.hpp"
#include "chemistry/problem.hpp"
#include "chemistry/rates.hpp"
#include "driver/circuit.hpp"
#include "input/reader.hpp"
#include "input/title.hpp"
#include "integrator/vorn.hpp"

namespace radecp::bench {

// Discards everything written to it.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int ch) override { return ch; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

inline Outputs& null_outputs() {
  static NullBuffer buffer;
  static std::ostream sink(&buffer);
  static Outputs out{sink, sink, sink, sink, sink, sink};
  return out;
}

inline int find_species(const model::Case& data, const char* name) {
  for (int i = 0; i < data.species_count; ++i)
    if (data.species_names[static_cast<std::size_t>(i)] == Name::of(name)) return i;
  return -1;
}

// Case 1 of a deck and one of its regions (0-based), entered with the feed state of region 1.
struct DeckRegion {
  model::Case data;
  chemistry::Mechanism mechanism;
  model::RegionSetup setup;
  chemistry::RegionRates rates;
  std::vector<double> inlet;
  int region = 0;

  DeckRegion(const std::string& deck, int r) : data(load(deck)), mechanism(chemistry::build_mechanism(data)) {
    region = r;
    setup = driver::region_setup(data, r);
    rates.set_region(mechanism, setup.fk, setup.rk);
    inlet = data.initial_conc[0];
    inlet.resize(static_cast<std::size_t>(data.species_count) + 6, 0.0);
    inlet[static_cast<std::size_t>(find_species(data, "H2O"))] = setup.region_water_conc;
  }

  chemistry::RegionChemistry chemistry() const {
    return {mechanism,
            rates,
            {data.gvalue_gamma, data.gvalue_neutron, data.gvalue_alpha, setup.gamma_rate, setup.neutron_rate,
             setup.alpha_rate}};
  }

  // Integrates the region from the inlet into conc with the fixed-step scheme, leaving its
  // history in work.
  chemistry::RegionOutcome integrate(std::vector<double>& conc, integrator::Workspace& work) const {
    conc.resize(inlet.size());
    const chemistry::GasRel gas = gas_for_region(inlet);
    const chemistry::RegionChemistry chem = chemistry();
    static model::TraceSink no_trace;
    const model::PassageInfo passage{1, 1, 2};
    const chemistry::RegionProblem problem{data, chem, setup, passage, gas, inlet, 0.0, no_trace};
    return integrator::vorn(problem, conc, work);
  }

  chemistry::GasRel gas_for_region(std::span<const double> conc) const {
    chemistry::GasRel gas;
    gas.h2_index = find_species(data, "H2");
    gas.o2_index = find_species(data, "O2");
    chemistry::init_gas_liquid(data.gas_values[static_cast<std::size_t>(region)], data.species_count, conc, gas);
    return gas;
  }

 private:
  static model::Case load(const std::string& deck) {
    const std::filesystem::path folder = std::filesystem::path(RADECP_EXAMPLES_DIR) / deck;
    auto title_reader = records::FreeFormReader::open(folder / "TITLE-INPUT.txt", "TITLE-INPUT.txt");
    const input::TitleFile title = input::read_title(title_reader, null_outputs());
    input::InputFiles files = input::InputFiles::open(folder);
    return input::read_case(files, title.cases.front(), null_outputs());
  }
};

}  // namespace radecp::bench
