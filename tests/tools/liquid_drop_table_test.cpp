#include "liquid_drop_table.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "liquid_drop.h"

namespace {

namespace fs = std::filesystem;
using nuclide_table::separation_energies_above_floor;

// For every Z the table holds one unbroken chain of isotopes whose two ends meet the
// separation-energy floor and beyond which no isotope meets it.
TEST(DefaultTable, EachElementSpansExactlyTheBandAroundTheDripLines) {
  std::map<int, std::vector<int>> neutrons_by_z;
  for (const auto& r : nuclide_table::make_liquid_drop_table()) {
    if (r.a == 1) continue;
    neutrons_by_z[r.z].push_back(r.a - r.z);
  }
  ASSERT_EQ(neutrons_by_z.size(), static_cast<size_t>(nuclide_table::kMaxZ));
  EXPECT_EQ(neutrons_by_z.begin()->first, 1);
  EXPECT_EQ(neutrons_by_z.rbegin()->first, nuclide_table::kMaxZ);

  for (auto& [z, neutrons] : neutrons_by_z) {
    SCOPED_TRACE("Z=" + std::to_string(z));
    std::sort(neutrons.begin(), neutrons.end());
    const int lightest = neutrons.front();
    const int heaviest = neutrons.back();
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
// The generator program, run as a user runs it.

struct Line {
  int a;
  int z;
  double mass_excess;
  double beta2;
  double beta4;
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

int run(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class NuclideTableGenerator : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "nuclide_table_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string program() { return MAKE_NUCLIDE_TABLE_PATH; }

  fs::path dir_;
};

// Parses the table strictly: five blank-separated fields, A and Z whole numbers
// without decimal point, the rest real numbers.
std::vector<Line> parse_table(const std::string& text) {
  static const std::regex record(
      R"(^ *(\d+) +(\d+) +(-?\d+\.\d+) +(-?\d+\.\d+) +(-?\d+\.\d+)$)");
  std::vector<Line> lines;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::smatch m;
    if (!std::regex_match(line, m, record)) {
      ADD_FAILURE() << "line " << number << " is not a record: \"" << line << "\"";
      continue;
    }
    lines.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stod(m[3]), std::stod(m[4]),
                     std::stod(m[5])});
  }
  return lines;
}

TEST_F(NuclideTableGenerator, WritesAWellFormedTable) {
  const fs::path file = dir_ / "WS4_Beta4.txt";
  ASSERT_EQ(run(program() + " '" + file.string() + "' 2>/dev/null"), 0);
  const std::string text = read_file(file);

  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.find('\r'), std::string::npos) << "line ends must be LF";
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(text.substr(0, text.find('\n')), "   1    0       8.0713   0.0000   0.0000");

  const std::vector<Line> lines = parse_table(text);
  ASSERT_GE(lines.size(), 10000u);
  EXPECT_EQ(lines.size(), nuclide_table::make_liquid_drop_table().size());
  EXPECT_EQ(lines[1].a, 1);
  EXPECT_EQ(lines[1].z, 1);
  EXPECT_DOUBLE_EQ(lines[1].mass_excess, 7.2890);

  std::set<std::pair<int, int>> seen;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    SCOPED_TRACE("record " + std::to_string(i + 1));
    EXPECT_TRUE(seen.insert({l.a, l.z}).second) << "duplicate A=" << l.a << " Z=" << l.z;
    if (i > 0) {
      const Line& p = lines[i - 1];
      EXPECT_TRUE(p.a < l.a || (p.a == l.a && p.z < l.z)) << "not ordered by A, then Z";
    }
    EXPECT_NEAR(l.mass_excess, liquid_drop::mass_excess(l.a, l.z), 0.5e-4 + 1e-9);
    EXPECT_EQ(l.beta2, 0.0);
    EXPECT_EQ(l.beta4, 0.0);
  }
}

TEST_F(NuclideTableGenerator, CommonReactionPartnersAreAmongTheFirst10000Records) {
  const fs::path file = dir_ / "table.txt";
  ASSERT_EQ(run(program() + " '" + file.string() + "' 2>/dev/null"), 0);
  std::vector<Line> lines = parse_table(read_file(file));
  ASSERT_GE(lines.size(), 10000u);
  lines.resize(10000);

  const std::pair<int, int> wanted[] = {
      {4, 2},    {12, 6},   {16, 8},   {48, 20},  {208, 82},
      {238, 92}, {248, 96}, {224, 90}, {296, 116}, {302, 120}};
  for (const auto& [a, z] : wanted) {
    bool found = false;
    for (const Line& l : lines) found = found || (l.a == a && l.z == z);
    EXPECT_TRUE(found) << "A=" << a << " Z=" << z;
  }
}

TEST_F(NuclideTableGenerator, StandardOutputMatchesFileOutput) {
  const fs::path file = dir_ / "table.txt";
  const fs::path captured = dir_ / "stdout.txt";
  ASSERT_EQ(run(program() + " '" + file.string() + "' 2>/dev/null"), 0);
  ASSERT_EQ(run(program() + " > '" + captured.string() + "'"), 0);
  EXPECT_EQ(read_file(captured), read_file(file));
}

TEST_F(NuclideTableGenerator, ReportsUnwritableFileAndBadUsage) {
  EXPECT_EQ(run(program() + " '" + (dir_ / "missing" / "t.txt").string() + "' 2>/dev/null"), 1);
  EXPECT_EQ(run(program() + " a b 2>/dev/null"), 2);
}

}  // namespace
