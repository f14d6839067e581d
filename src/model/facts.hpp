#pragma once
// Facts the program, its export files and its Python package share, stated once: the input
// files of a deck, the species the circuit needs, the molar masses of the conversion between
// mass and molar concentrations, the convergence tolerance of the circuit and the usual
// corrosion-potential criterion, the columns of a chemistries file. summary.json carries the numbers
// for the Python package, and `radecp facts --json` all of them.

#include <array>
#include <string>
#include <string_view>

namespace radecp::model::facts {

// The six input files of a deck, in the order a run reads them.
inline constexpr std::array<std::string_view, 6> input_files{"TITLE-INPUT.txt", "RT-INPUT.txt", "NodeConnect-k2.txt",
                                                             "REACTIONk-A.txt", "GVALUE.txt",   "ECP-INPUT.txt"};
enum InputFile : std::size_t { title_file, regions_file, connections_file, reactions_file, gvalues_file, ecp_file };

// The species the circuit reads by name: the closure values and the water.
inline constexpr std::array<std::string_view, 4> required_species{"H2", "O2", "H2O2", "H2O"};

// What the species list lacks, for a message: "the species list lacks "H2O2", "H2O"; the
// circuit calculation needs "H2", "O2", "H2O2" and "H2O"". missing is the quoted list.
inline std::string lacking_species(std::string_view missing) {
  return "the species list lacks " + std::string(missing) +
         "; the circuit calculation needs \"H2\", \"O2\", \"H2O2\" and \"H2O\"";
}

// Molar masses (g/mol) with which concentrations by mass (ppb) and in mol/L convert into each
// other: c (mol/L) = ppb x density (kg/L) / M / 1e6.
struct MolarMass {
  std::string_view species;
  double grams_per_mol;
};
inline constexpr std::array<MolarMass, 4> molar_masses{{{"H2", 2}, {"O2", 32}, {"H2O2", 34}, {"H2O", 18}}};

// The molar mass of a species of the table; 0 for any other.
constexpr double molar_mass(std::string_view species) {
  for (const MolarMass& m : molar_masses)
    if (m.species == species) return m.grams_per_mol;
  return 0;
}

// A case has converged when H2O2, O2 and H2 at the loop closure change by no more than this
// fraction from one passage to the next: 0.001, a legacy constant, single precision
// (0.0010000000474974513).
inline constexpr double convergence_tolerance = 0.001f;

// The corrosion potential (V against SHE) below which stress-corrosion cracking is usually
// held to be mitigated: the default criterion of the reports.
inline constexpr double ecp_criterion = -0.230;

// The columns of a chemistries file of `radecp potential` (and of the measurements of
// radecp-study fit), in the order the program writes them back; the first four are required.
struct ChemistryColumn {
  std::string_view name;
  bool required;
};
inline constexpr std::array<ChemistryColumn, 8> chemistry_columns{{{"temperature_C", true},
                                                                   {"O2_ppb", true},
                                                                   {"H2O2_ppb", true},
                                                                   {"H2_ppb", true},
                                                                   {"pH", false},
                                                                   {"velocity_m_s", false},
                                                                   {"diameter_m", false},
                                                                   {"pressure_MPa", false}}};

}  // namespace radecp::model::facts
