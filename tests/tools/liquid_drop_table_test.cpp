/*
 * Checks make_liquid_drop_table directly and through the make_nuclide_table program. The first
 * test groups the table's nuclides by Z and checks each element's neutron numbers against
 * separation_energies_above_floor: the chain must be unbroken, its two ends must pass, and every
 * lighter isotope and a wide margin of heavier ones must fail. The program tests run
 * make_nuclide_table --liquid-drop in a shell through the TableProgramTest helpers. They then
 * check the written file's form, order and values, and that chosen reaction partners fall within
 * the first 10000 records.
 */
#include "nuclide_table/liquid_drop_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "nuclide_table/liquid_drop.h"
#include "table_program.h"

namespace {

using nuclide_table::separation_energies_above_floor;
using namespace tools_test;

// For every Z the table holds one unbroken chain of isotopes whose two ends meet the
// separation-energy floor and beyond which no isotope meets it.
TEST(LiquidDropTable, EachElementSpansExactlyTheBandAroundTheDripLines) {
  std::map<int, std::vector<int>> neutrons_by_z;
  for (const auto& r : nuclide_table::make_liquid_drop_table()) {
    // The A = 1 entries, the neutron and hydrogen-1, are left out, so Z = 0 adds no key and the
    // keys run from 1 to highest_z.
    if (r.a == 1) continue;
    neutrons_by_z[r.z].push_back(r.a - r.z);
  }
  ASSERT_EQ(neutrons_by_z.size(), static_cast<size_t>(nuclide_table::highest_z));
  EXPECT_EQ(neutrons_by_z.begin()->first, 1);
  EXPECT_EQ(neutrons_by_z.rbegin()->first, nuclide_table::highest_z);

  for (auto& [z, neutrons] : neutrons_by_z) {
    SCOPED_TRACE("Z=" + std::to_string(z));
    std::sort(neutrons.begin(), neutrons.end());
    const int lightest = neutrons.front();
    const int heaviest = neutrons.back();
    // After sorting, a chain without gaps has exactly heaviest - lightest + 1 members.
    EXPECT_EQ(neutrons.size(), static_cast<size_t>(heaviest - lightest + 1)) << "gap in chain";
    EXPECT_TRUE(separation_energies_above_floor(z + lightest, z));
    EXPECT_TRUE(separation_energies_above_floor(z + heaviest, z));
    for (int n = 1; n < lightest; ++n) {
      EXPECT_FALSE(separation_energies_above_floor(z + n, z)) << "missing N=" << n;
    }
    // Pairing staggering could hide an even isotope behind an odd one: look well past the end.
    for (int n = heaviest + 1; n <= heaviest + 40; ++n) {
      EXPECT_FALSE(separation_energies_above_floor(z + n, z)) << "missing N=" << n;
    }
  }
}

// ---------------------------------------------------------------------------
// make_nuclide_table --liquid-drop, run as a user runs it.

using LiquidDropProgram = TableProgramTest;

TEST_F(LiquidDropProgram, WritesAWellFormedTable) {
  const fs::path file = dir_ / "WS4_Beta4.txt";
  // Diagnostics are discarded; only the exit status and the written file are checked.
  ASSERT_EQ(run_shell(make_nuclide_table() + " --liquid-drop " + quoted(file) + " 2>/dev/null"), 0);
  const std::string text = read_file(file);

  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.find('\r'), std::string::npos) << "line ends must be LF";
  EXPECT_EQ(text.back(), '\n');
  // The first record is the neutron, whose liquid-drop mass excess is the free neutron's 8.0713
  // MeV.
  EXPECT_EQ(text.substr(0, text.find('\n')), "   1    0       8.0713   0.0000   0.0000");

  const std::vector<TableLine> lines = parse_table(text);
  ASSERT_GE(lines.size(), 10000u);
  EXPECT_EQ(lines.size(), nuclide_table::make_liquid_drop_table().size());
  EXPECT_EQ(lines[1].a, 1);
  EXPECT_EQ(lines[1].z, 1);
  EXPECT_EQ(lines[1].mass_excess, "7.2890");

  std::set<std::pair<int, int>> seen;
  for (size_t i = 0; i < lines.size(); ++i) {
    const TableLine& l = lines[i];
    SCOPED_TRACE("record " + std::to_string(i + 1));
    EXPECT_TRUE(seen.insert({l.a, l.z}).second) << "duplicate A=" << l.a << " Z=" << l.z;
    if (i > 0) {
      const TableLine& p = lines[i - 1];
      EXPECT_TRUE(p.a < l.a || (p.a == l.a && p.z < l.z)) << "not ordered by A, then Z";
    }
    // The table prints four decimals, so a value may differ from the formula by half the last
    // digit, 0.5e-4 MeV, plus a little for floating-point rounding.
    EXPECT_NEAR(std::stod(l.mass_excess), liquid_drop::mass_excess(l.a, l.z), 0.5e-4 + 1e-9);
    EXPECT_EQ(l.beta_a, "0.0000");
    EXPECT_EQ(l.beta_b, "0.0000");
  }
}

TEST_F(LiquidDropProgram, CommonReactionPartnersAreAmongTheFirst10000Records) {
  const fs::path file = dir_ / "table.txt";
  ASSERT_EQ(run_shell(make_nuclide_table() + " --liquid-drop " + quoted(file) + " 2>/dev/null"), 0);
  std::vector<TableLine> lines = parse_table(read_file(file));
  ASSERT_GE(lines.size(), 10000u);
  // Only the first 10000 records are searched.
  lines.resize(10000);

  const std::pair<int, int> wanted[] = {{4, 2},    {12, 6},   {16, 8},   {48, 20},   {208, 82},
                                        {238, 92}, {248, 96}, {224, 90}, {296, 116}, {302, 120}};
  for (const auto& [a, z] : wanted) {
    bool found = false;
    for (const TableLine& l : lines) found = found || (l.a == a && l.z == z);
    EXPECT_TRUE(found) << "A=" << a << " Z=" << z;
  }
}

}  // namespace
