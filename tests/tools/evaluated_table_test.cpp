#include "nuclide_table/evaluated_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "nuclide_table/liquid_drop_table.h"

namespace {

using nuclide_table::EvaluatedMass;
using nuclide_table::EvaluatedTable;
using nuclide_table::make_evaluated_table;
using nuclide_table::ModelNuclide;
using nuclide_table::Record;

// A few nuclides, each showing one rule (masses in 1e-4 MeV).
const std::vector<EvaluatedMass> sample_masses = {
    {16, 8, -47370, false},       // measured, and in the model
    {17, 8, -8087, true},         // estimated, and in the model
    {4, 2, 24249, false},         // measured, not in the model
    {1, 0, 80713, false},         // the neutron, listed after heavier nuclides
    {1, 1, 72890, false},         // hydrogen-1
    {5, 4, std::nullopt, false},  // mass cannot be calculated; not in the model
    {9, 5, std::nullopt, false},  // mass cannot be calculated; in the model
    {6, 4, 184000, true},         // estimated, not in the model
};
const std::vector<ModelNuclide> sample_model = {
    {16, 8, -100, -1220, -51500}, {17, 8, 610, 1520, -14900},
    {18, 8, 100, 480, -28100},                                  // model only
    {9, 5, 2000, 0, 123400},      {20, 8, 0, 0, std::nullopt},  // model only, without a mass
};

const Record* find(const EvaluatedTable& table, int a, int z) {
  for (const Record& r : table.records) {
    if (r.a == a && r.z == z) return &r;
  }
  return nullptr;
}

struct ExpectedRecord {
  int a;
  int z;
  double mass_excess;
  double beta_a;
  double beta_b;
};

void expect_evaluated(const EvaluatedTable& table, const std::vector<ExpectedRecord>& expected) {
  ASSERT_EQ(table.evaluated, expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i + 1));
    const Record& r = table.records[i];
    EXPECT_EQ(r.a, expected[i].a);
    EXPECT_EQ(r.z, expected[i].z);
    EXPECT_EQ(r.mass_excess, expected[i].mass_excess);
    EXPECT_EQ(r.beta_a, expected[i].beta_a);
    EXPECT_EQ(r.beta_b, expected[i].beta_b);
  }
}

TEST(EvaluatedTable, TakesTheEvaluatedMassElseTheModelsAndTheModelsDeformations) {
  const EvaluatedTable table = make_evaluated_table(sample_masses, sample_model, false);
  // By A, then Z; betas 0 where the model has no entry.
  expect_evaluated(table, {{1, 0, 8.0713, 0, 0},
                           {1, 1, 7.2890, 0, 0},
                           {4, 2, 2.4249, 0, 0},
                           {6, 4, 18.4, 0, 0},
                           {9, 5, 12.34, 0.2, 0},
                           {16, 8, -4.737, -0.01, -0.122},
                           {17, 8, -0.8087, 0.061, 0.152},
                           {18, 8, -2.81, 0.01, 0.048}});
  EXPECT_EQ(table.from_mass_file, 6u);
  EXPECT_EQ(table.from_model, 2u);
  EXPECT_EQ(table.without_mass, 2u);  // 5Be, 20O
  EXPECT_EQ(find(table, 5, 4), nullptr);
  EXPECT_EQ(find(table, 20, 8), nullptr) << "no liquid-drop mass inside the evaluated region";
}

TEST(EvaluatedTable, MeasuredOnlyGivesEstimatesWayToTheModel) {
  const EvaluatedTable table = make_evaluated_table(sample_masses, sample_model, true);
  expect_evaluated(table, {{1, 0, 8.0713, 0, 0},
                           {1, 1, 7.2890, 0, 0},
                           {4, 2, 2.4249, 0, 0},
                           {9, 5, 12.34, 0.2, 0},
                           {16, 8, -4.737, -0.01, -0.122},
                           {17, 8, -1.49, 0.061, 0.152},
                           {18, 8, -2.81, 0.01, 0.048}});
  EXPECT_EQ(table.from_mass_file, 4u);
  EXPECT_EQ(table.from_model, 3u);
  EXPECT_EQ(table.without_mass, 3u);  // 5Be, 6Be (estimate only), 20O
  EXPECT_EQ(find(table, 6, 4), nullptr);
}

// After the evaluated records: the liquid-drop nuclides outside the region and more
// than a two-step neighbour away from it, in the liquid-drop table's order.
TEST(EvaluatedTable, ModelExtensionsKeepClearOfTheEvaluatedNuclidesNeighbours) {
  const EvaluatedTable table = make_evaluated_table({{40, 20, -347000, false}}, {}, false);
  ASSERT_EQ(table.evaluated, 1u);
  std::vector<std::pair<int, int>> extensions;
  for (std::size_t i = table.evaluated; i < table.records.size(); ++i) {
    extensions.push_back({table.records[i].a, table.records[i].z});
    EXPECT_EQ(table.records[i].beta_a, 0.0);
    EXPECT_EQ(table.records[i].beta_b, 0.0);
  }
  auto has = [&](int a, int z) {
    return std::find(extensions.begin(), extensions.end(), std::pair(a, z)) != extensions.end();
  };
  // 40Ca itself and its four neighbours two steps away are left out ...
  EXPECT_FALSE(has(40, 20));
  EXPECT_FALSE(has(38, 18));
  EXPECT_FALSE(has(42, 22));
  EXPECT_FALSE(has(38, 20));
  EXPECT_FALSE(has(42, 20));
  // ... while its one-step neighbours and those further out are there.
  EXPECT_TRUE(has(39, 20));
  EXPECT_TRUE(has(41, 19));
  EXPECT_TRUE(has(44, 20));
  EXPECT_TRUE(has(40, 18));
  EXPECT_TRUE(has(1, 0));
  EXPECT_EQ(extensions.size(), nuclide_table::make_liquid_drop_table().size() - 5);
  EXPECT_TRUE(std::is_sorted(extensions.begin(), extensions.end()));

  const Record* ca41 = find(table, 41, 20);
  ASSERT_NE(ca41, nullptr);
  for (const Record& r : nuclide_table::make_liquid_drop_table()) {
    if (r.a == 41 && r.z == 20) {
      EXPECT_EQ(ca41->mass_excess, r.mass_excess);
    }
  }
}

}  // namespace
