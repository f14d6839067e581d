#pragma once
// The electrode tables of a deck's deck.toml:
//
//   [electrodes]
//   set = "NAME"                    # a shipped electrode set by name, or else the deck's own:
//
//   [[electrode]]                   # one per couple
//   equation = "O2 + 4 H+ + 4 e- <=> 2 H2O"
//   exchange-current = 1e-3         # A/m2 at the reference state below
//   temperature = 561.15            # K, the reference temperature
//   molality = 1e-5                 # mol/kg of the couple's species at the reference: H2, O2,
//                                   # or H2O2 for both H2O2 couples
//   order = 1                       # reaction order in that species
//   activation-energy = 30000       # J/mol
//   transfer-coefficient = 0.5      # of the cathodic branch; the anodic takes 1 minus it
//   source = "where the numbers come from"
//
//   [steel]
//   passive-current = 1e-2          # A/m2 at the reference temperature
//   temperature = 561.15            # K
//   activation-energy = 20000       # J/mol
//   source = "where the numbers come from"
//
//   [[region]]                      # optional, one per region of the circuit that states its flow
//   number = 7                      # the region, from 1 in RT-INPUT.txt order
//   hydraulic-diameter = 0.0133     # m; default 4 / SOV of the region (SOV per metre)
//   velocity = 2.5                  # m/s; default default_velocity
//
// The half-reactions are those whose equilibrium potentials thermodynamics gives here:
// 2 H+ + 2 e- <=> H2, O2 + 4 H+ + 4 e- <=> 2 H2O, H2O2 + 2 H+ + 2 e- <=> 2 H2O (H2O2 reduction)
// and O2 + 2 H+ + 2 e- <=> H2O2 (H2O2 oxidation), each at most once. Other tables of the file are
// left to their readers.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/case.hpp"
#include "model/electrode_set.hpp"

namespace radecp::electrodes {

using model::CoupleKinetics;
using model::ElectrodeSet;
using model::GasCouple;
using model::PassiveSteel;

// The flow velocity of a region whose [[region]] entry states none (m/s).
inline constexpr double default_velocity = 1.0;

// A [[region]] entry: the flow of one region as the deck states it.
struct FlowEntry {
  int region = 0;  // from 1
  std::optional<double> diameter, velocity;
  int line = 0;
};

struct DeckElectrodes {
  bool present = false;   // the file holds [electrodes], [[electrode]] or [steel]
  std::string named_set;  // set = "NAME" of [electrodes]; empty for the deck's own set
  ElectrodeSet own;       // the [[electrode]] entries and [steel]
  std::vector<FlowEntry> flows;
};

// Reads the electrode tables from the text of a file; file names it in messages. Throws
// records::InputError "<file>, line <n>: <what>" on a malformed, missing, unknown or out-of-range
// entry, on a set named beside entries of the deck's own, and on entries without [steel] (or a
// [steel] without entries).
DeckElectrodes parse_electrodes(std::string_view content, const std::string& file);

// The set the tables choose: the named shipped set, or the deck's own. Throws
// records::InputError "<file>: ..." on an unknown set (with the nearest shipped name).
ElectrodeSet chosen_set(const DeckElectrodes& deck, const std::string& file);

// The electrodes of a case with regions: the named shipped set or the deck's own, and each
// region's flow, stated or the default. Throws records::InputError "<file>: ..." on an unknown set
// (with the nearest shipped name), "<file>, line <n>: ..." on a [[region]] beyond the regions or a
// default diameter without a positive surface-to-volume ratio.
model::CaseElectrodes case_electrodes(const DeckElectrodes& deck, std::span<const model::Region> regions,
                                      const std::string& file);

// The couple of a half-reaction written as an equation with "<=>"; the error text when it is none
// of the couples thermodynamics gives here.
struct ParsedHalfReaction {
  bool ok = false;
  GasCouple couple = GasCouple::oxygen;
  std::string error;
};
ParsedHalfReaction parse_half_reaction(std::string_view equation);

}  // namespace radecp::electrodes
