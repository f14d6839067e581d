#include "input/reactions.hpp"

#include <array>

#include "input/echo.hpp"
#include "records/layout.hpp"

namespace radecp::input {

namespace {

const records::Layout title_layout("(' REACTIONk-A')");
const records::Layout count_layout("(' RN; ', I10)");
const records::Layout header_layout(
    "(' F1,F2,F3,R1,R2,R3,FN1,FN2,FN3,RN1,RN2,RN3,FK0,RK0,WFK0,WRK0, FAE),RAE,FHN1, "
    "FHN2,FHN3,RHN1,RHN2,RHN3,FON1,FON2,FON3,RON1,RON2,RON3,FCH1,FCH2,FCH3,RCH1,RCH2,RCH3')");
const records::Layout reaction_layout("(6(A5, ','), 12(E10.2, ','), 17(I10, ','), I10)");

using Fields = std::array<records::Target, 36>;

// The 36 values of a reaction in file order.
Fields file_order(model::Reaction& r) {
  Fields f;
  std::size_t i = 0;
  for (auto* names : {&r.F, &r.R})
    for (Name& n : *names) f[i++] = &n;
  for (auto* numbers : {&r.FN, &r.RN})
    for (double& x : *numbers) f[i++] = &x;
  for (double* x : {&r.FK0, &r.RK0, &r.WFK0, &r.WRK0, &r.FAE, &r.RAE}) f[i++] = x;
  for (auto* counts : {&r.FHN, &r.RHN, &r.FON, &r.RON, &r.FCH, &r.RCH})
    for (int& x : *counts) f[i++] = &x;
  return f;
}

}  // namespace

std::vector<model::Reaction> read_reactions(records::FreeFormReader& reader, std::ostream& outputf,
                                            const Overrides& overrides) {
  const int count = read_table_count(reader, outputf, title_layout, count_layout, header_layout);

  std::vector<model::Reaction> reactions;
  for (int i = 0; i < count; ++i) {
    model::Reaction& r = reactions.emplace_back();
    const Fields fields = file_order(r);
    reader.read(fields);
    overrides.apply(i + 1, r);
    echo(outputf, reaction_layout, fields);
  }
  return reactions;
}

}  // namespace radecp::input
