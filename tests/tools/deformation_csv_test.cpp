/*
 * Checks read_deformation_csv, which reads a comma-separated table headed Z,N,A,beta2,beta4 into
 * ModelNuclide records, taking a mass from a mass_excess_MeV column when the header has one.
 * Deformations come back in units of 1e-4 and masses in 1e-4 MeV, so 0.236 gives 2360 and 47.36
 * MeV gives 473600. Bad input throws an InputError naming the file, line and column, and the last
 * test reads the bundled model table.
 */
#include "nuclide_table/deformation_csv.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "nuclide_table/bundled_data.h"
#include "nuclide_table/input_error.h"

namespace {

using nuclide_table::InputError;
using nuclide_table::ModelNuclide;
using nuclide_table::read_deformation_csv;

TEST(DeformationCsv, ReadsTheFiveColumnsAndAnOptionalMassColumn) {
  // Further columns anywhere after the five; blanks, CR LF and blank lines allowed.
  const std::string text =
      "Z,N,A,beta2,beta4,source,mass_excess_MeV\r\n"
      "92,146,238,0.236,0.098,FRDM,47.36\r\n"
      "\r\n"
      " 82 , 126 , 208 , 0.0 , -0.0 , x , \r\n"
      "120,180,300,-0.032,-0.011,,213.79";
  const std::vector<ModelNuclide> model = read_deformation_csv(text, "model.csv");
  ASSERT_EQ(model.size(), 3u);
  EXPECT_EQ(model[0].a, 238);
  EXPECT_EQ(model[0].z, 92);
  EXPECT_EQ(model[0].beta2, 2360);
  EXPECT_EQ(model[0].beta4, 980);
  EXPECT_EQ(model[0].mass_excess, 473600);
  EXPECT_EQ(model[1].a, 208);
  EXPECT_EQ(model[1].beta2, 0);
  EXPECT_EQ(model[1].beta4, 0);
  // An empty mass field gives no mass, not zero, and "-0.0" above reads as plain 0.
  EXPECT_EQ(model[1].mass_excess, std::nullopt);
  EXPECT_EQ(model[2].beta2, -320);
  EXPECT_EQ(model[2].beta4, -110);
  EXPECT_EQ(model[2].mass_excess, 2137900);
}

TEST(DeformationCsv, WithoutAMassColumnHasNoMasses) {
  const std::vector<ModelNuclide> model =
      read_deformation_csv("Z,N,A,beta2,beta4\n8,8,16,-0.01,-0.122\n", "model.csv");
  ASSERT_EQ(model.size(), 1u);
  EXPECT_EQ(model[0].beta4, -1220);
  EXPECT_EQ(model[0].mass_excess, std::nullopt);
}

struct BadFile {
  const char* what;
  const char* text;
  std::size_t line;
  std::size_t column;
};

TEST(DeformationCsv, NamesLineAndColumnOfBadInput) {
  const BadFile cases[] = {
      {"empty file", "", 1, 1},
      {"header in another order", "Z,A,N,beta2,beta4\n", 1, 3},
      {"header too short", "Z,N,A,beta2\n", 1, 12},
      {"field not a number", "Z,N,A,beta2,beta4\n8,8,16,0.1,O.2\n", 2, 12},
      {"exponent", "Z,N,A,beta2,beta4\n8,8,16,1e-2,0\n", 2, 9},
      {"fractional Z", "Z,N,A,beta2,beta4\n8.0,8,16,0,0\n", 2, 2},
      {"A unlike Z + N", "Z,N,A,beta2,beta4\n8,8,17,0,0\n", 2, 5},
      {"too few fields", "Z,N,A,beta2,beta4\n8,8,16,0\n", 2, 9},
      {"too many fields", "Z,N,A,beta2,beta4\n8,8,16,0,0,1\n", 2, 11},
      {"bad mass", "Z,N,A,beta2,beta4,mass_excess_MeV\n8,8,16,0,0,-4.7.3\n", 2, 16},
      {"nuclide twice", "Z,N,A,beta2,beta4\n8,8,16,0,0\n\n8,8,16,0,0\n", 4, 1},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      read_deformation_csv(c.text, "model.csv");
      ADD_FAILURE() << "accepted";
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), "model.csv");
      EXPECT_EQ(e.line(), c.line) << e.what();
      EXPECT_EQ(e.column(), c.column) << e.what();
    }
  }
}

// The built-in FRDM(2012) table: 9318 nuclides, each with its mass.
TEST(DeformationCsv, ReadsTheBuiltInModelTable) {
  const std::vector<ModelNuclide> model =
      read_deformation_csv(nuclide_table::bundled_deformation_file(),
                           std::string(nuclide_table::bundled_deformation_file_name));
  ASSERT_EQ(model.size(), 9318u);
  // ASSERT inside the loop stops at the first nuclide without a mass and prints its A and Z.
  for (const ModelNuclide& m : model) ASSERT_TRUE(m.mass_excess.has_value()) << m.a << " " << m.z;
  EXPECT_EQ(model.front().a, 16);
  EXPECT_EQ(model.front().z, 8);
}

}  // namespace
