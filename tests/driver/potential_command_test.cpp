#include "driver/potential_command.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "records/freeform.hpp"
#include "support/deck_folder.hpp"

namespace radecp::driver {
namespace {

// Illustrative electrodes (not a fitted set).
const char* const electrodes = R"([[electrode]]
equation = "2 H+ + 2 e- <=> H2"
exchange-current = 1e-2
temperature = 561.15
molality = 1e-5
order = 1
activation-energy = 30000
transfer-coefficient = 0.5
source = "test"

[[electrode]]
equation = "O2 + 4 H+ + 4 e- <=> 2 H2O"
exchange-current = 1e-3
temperature = 561.15
molality = 1e-5
order = 1
activation-energy = 30000
transfer-coefficient = 0.5
source = "test"

[steel]
passive-current = 1e-3
temperature = 561.15
activation-energy = 20000
source = "test"
)";

class PotentialCommand : public testing::DeckFolder {
 protected:
  RunOptions options(const std::string& chemistries) {
    write("electrodes.toml", electrodes);
    write("chemistries.csv", chemistries);
    RunOptions o;
    o.potential = true;
    o.potential_electrodes = folder / "electrodes.toml";
    o.potential_chemistries = folder / "chemistries.csv";
    return o;
  }
  // The fields of each row after the header.
  static std::vector<std::vector<std::string>> rows(const std::string& table) {
    std::vector<std::vector<std::string>> out;
    std::istringstream lines(table);
    std::string line, field;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
      std::istringstream fields(line);
      out.emplace_back();
      while (std::getline(fields, field, ',')) out.back().push_back(field);
      if (line.back() == ',') out.back().push_back("");
    }
    return out;
  }
};

TEST_F(PotentialCommand, WritesOnePotentialPerRowWithTheFlowItTook) {
  std::ostringstream out;
  ASSERT_EQ(potential_command(options("# 288 degC, O2 rising, then H2 alone\n"
                                      "O2_ppb,H2_ppb,H2O2_ppb,temperature_C,velocity_m_s\n"
                                      "10,0,0,288,1\n100,0,0,288,1\n300,0,0,288,1\n\n0,100,0,288,1\n"
                                      "100,0,0,288,5\n"),
                              out),
            0);
  const std::string table = out.str();
  EXPECT_EQ(table.substr(0, table.find('\n')),
            "line,temperature_C,pH,velocity_m_s,diameter_m,eq_H2_V_SHE,eq_O2_V_SHE,ecp_V_SHE");
  EXPECT_NE(table.find("\n3,288,"), std::string::npos);  // lines of the file, comments and blanks counted
  EXPECT_NE(table.find(",1,0.1,"), std::string::npos);   // the default diameter, named
  const auto fields = rows(table);
  ASSERT_EQ(fields.size(), 5u);
  std::vector<double> e;
  for (const auto& f : fields) e.push_back(std::stod(f.at(7)));
  // Each gas's couple has its equilibrium potential where the gas is present, and the steel lies
  // below it: the passive current is anodic.
  EXPECT_EQ(fields[0][5], "");
  EXPECT_LT(e[0], std::stod(fields[0][6]));
  EXPECT_EQ(fields[3][6], "");
  EXPECT_LT(e[3], std::stod(fields[3][5]));
  EXPECT_LT(e[0], e[1]);  // rising with O2
  EXPECT_LT(e[1], e[2]);
  EXPECT_LT(e[3], e[0]);  // H2 alone lies below any O2 water
  EXPECT_GT(e[4], e[1]);  // and with the flow
}

TEST_F(PotentialCommand, WritesTheFileOnlyWhenEveryRowHasAPotential) {
  RunOptions o = options("temperature_C,O2_ppb,H2O2_ppb,H2_ppb\n288,100,0,0\n288,0,0,0\n");
  o.potential_output = folder / "potentials.csv";
  std::ostringstream out;
  EXPECT_THROW(
      {
        try {
          potential_command(o, out);
        } catch (const records::InputError& e) {
          EXPECT_NE(std::string(e.what()).find("chemistries.csv, line 3: neither H2, O2 nor H2O2"), std::string::npos);
          throw;
        }
      },
      records::InputError);
  EXPECT_FALSE(std::filesystem::exists(o.potential_output));
  EXPECT_EQ(out.str(), "");
}

TEST(ParseChemistries, BadInputNamesFileLineAndColumn) {
  const std::string head = "temperature_C,O2_ppb,H2O2_ppb,H2_ppb\n";
  const struct {
    std::string text, message;
  } cases[] = {
      {"temperature_C,O2_ppm,H2O2_ppb,H2_ppb\n",
       "f.csv, line 1, column 2: unknown column 'O2_ppm' (did you mean O2_ppb?)"},
      {"temperature_C,O2_ppb,H2_ppb\n", "f.csv, line 1: the header lacks the column H2O2_ppb"},
      {"temperature_C,O2_ppb,O2_ppb,H2O2_ppb,H2_ppb\n", "line 1, column 3: column O2_ppb given twice"},
      {head + "288,1,0\n", "f.csv, line 2: 3 values where the header names 4 columns"},
      {head + "288,x,0,0\n", "f.csv, line 2, column 2 (O2_ppb): 'x' is not a number"},
      {head + "288,1,0,-1\n", "line 2, column 4 (H2_ppb): '-1' is below zero"},
      {head + "288,1,0,nan\n", "'nan' is not a number"},
      {"pH," + head.substr(0, head.size() - 1) + "\n14,288,1,0,0\n", "column 1 (pH): '14' is not a pH"},
      {"diameter_m," + head.substr(0, head.size() - 1) + "\n0,288,1,0,0\n", "(diameter_m): '0' is not above zero"},
      {head, "f.csv: no chemistry rows"},
      {"# only a comment\n", "f.csv: no chemistry rows and no header"},
  };
  for (const auto& c : cases) {
    try {
      parse_chemistries(c.text, "f.csv");
      ADD_FAILURE() << c.text;
    } catch (const records::InputError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST_F(PotentialCommand, RowsWithoutAPotentialAreNamed) {
  const struct {
    std::string row, message;
  } cases[] = {
      {"400,100,0,0", "chemistries.csv, line 2: 400 degC is outside the water formulations"},
      {"288,100,50,0", "chemistries.csv, line 2: H2O2 50 ppb: the electrode set has no H2O2 couple"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    try {
      potential_command(options("temperature_C,O2_ppb,H2O2_ppb,H2_ppb\n" + c.row + "\n"), out);
      ADD_FAILURE() << c.row;
    } catch (const records::InputError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST_F(PotentialCommand, TakesAShippedSetByNameAndRefusesWhatHasNoMeaningHere) {
  RunOptions o = options("temperature_C,O2_ppb,H2O2_ppb,H2_ppb\n288,100,0,0\n");
  write("electrodes.toml", "[electrodes]\nset = \"type-304-steel\"\n");
  std::ostringstream out;
  ASSERT_EQ(potential_command(o, out), 0);
  EXPECT_EQ(rows(out.str()).size(), 1u);
  const struct {
    std::string tables, message;
  } refused[] = {
      {"[electrodes]\nset = \"type-304-stel\"\n", "is no shipped electrode set (did you mean \"type-304-steel\"?)"},
      {"[electrodes]\nset = \"type-304-steel\"\n\n[[region]]\nnumber = 1\nvelocity = 2\n",
       "electrodes.toml, line 5: [[region]] has no meaning here"},
      {"title = \"none\"\n", "no [electrodes], [[electrode]] or [steel] table"},
  };
  for (const auto& r : refused) {
    write("electrodes.toml", r.tables);
    std::ostringstream none;
    try {
      potential_command(o, none);
      ADD_FAILURE() << r.tables;
    } catch (const records::InputError& e) {
      EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace radecp::driver
