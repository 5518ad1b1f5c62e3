// Absurd reactions end to end: zero, negative, huge and not-a-number-producing mass and
// proton numbers. Each run ends quickly, either as an ordinary run does (a shallow
// pocket, an empty energy grid, non-finite values printed as such) or, for an energy
// grid too large to compute, with a diagnostic before the first energy.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "driver/reference_table_edit.h"
#include "support/program_run.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;

const std::string prompt = " INPUT REACTION: A1, Z1, A2, Z2";
const std::string shallow_without_number =
    " Capture pocket is too shallow for fusion! Bcap = ****** MeV";
const std::string console_conversion_diagnostic =
    "capture: error (63): output conversion error, unit -1, file /dev/stdout\n";
// The standard-error lines of the warnings a run gives, after its diagnostics.
std::string warning_lines(const std::vector<std::string>& messages) {
  std::string lines;
  for (const std::string& message : messages) lines += "capture: warning: " + message + "\n";
  return lines;
}
const std::string no_barrier =
    "no barrier found beyond the touching radius (B0 = 0): the potential there never rises "
    "above 0 MeV, so B0 and all that follows from it are not physical; do not use the results "
    "of this reaction";
const std::string no_pocket =
    "no capture pocket found at or inside the touching radius: Vpocket stays at its start value "
    "of 500 MeV, so the pocket depth Bcap and all that follows from it are not physical; do not "
    "use the results of this reaction";
const std::string check_the_reaction = "check the reaction, entered as A1 Z1 A2 Z2";
std::string potential_not_finite(int points) {
  const std::string count = std::to_string(points);
  return "the potential is not finite at " + count + " of " + count +
         " distances (Potential.DAT): the barrier, the pocket and all that follows from them "
         "are not physical; check the reaction";
}
const std::string transmission_header = "    Ecm(MeV),   L,    T(E,L)";
const std::string sigma_header = "    Ecm(MeV),   sigma_cap(mb) ";

std::vector<std::string> records(const std::string& content) {
  std::vector<std::string> list;
  std::size_t start = 0;
  for (std::size_t end; (end = content.find("\r\n", start)) != std::string::npos; start = end + 2) {
    list.push_back(content.substr(start, end - start));
  }
  EXPECT_EQ(start, content.size()) << "a record without its line end";
  return list;
}

// One run in a fresh directory holding `table`, the output files created by the run.
struct ExtremeRun {
  ExtremeRun(const std::string& answer, const std::string& table = test_support::reference_table())
      : directory(fs::canonical(temporary.path())) {
    test_support::write_file(directory / "WS4_Beta4.txt", table);
    run = test_support::run_capture_program(directory, answer);
  }

  std::vector<std::string> console() const { return records(run.output); }
  std::vector<std::string> file(const char* name) const {
    return records(test_support::read_file(directory / name));
  }

  test_support::TemporaryDirectory temporary;
  fs::path directory;
  test_support::ProgramRun run;
};

// Field `index` of a summary record: F9.3 fields from column 25 on.
std::string summary_field(const std::string& record, int index) {
  return record.substr(24 + 9 * static_cast<std::size_t>(index), 9);
}

struct ShallowCase {
  const char* name;
  const char* answer;
  std::size_t potential_rows;
  std::vector<std::string> warnings;
};

void PrintTo(const ShallowCase& c, std::ostream* out) { *out << c.name; }

class ShallowStop : public testing::TestWithParam<ShallowCase> {};

// No point of the radial grid gives a number, or the grid is empty, so the barrier stays
// 0 and the pocket 500 MeV: Bcap = -500 does not fit F6.3 and the run stops after
// "Potential.DAT", the other files created empty. Warnings say so, the exit status stays 0.
TEST_P(ShallowStop, WritesThePotentialAndStops) {
  const ExtremeRun r(GetParam().answer);

  EXPECT_EQ(r.run.status, 0);
  EXPECT_EQ(r.run.errors, console_conversion_diagnostic + warning_lines(GetParam().warnings));
  EXPECT_EQ(r.console(), (std::vector<std::string>{prompt, shallow_without_number}));
  const auto potential = r.file("Potential.DAT");
  ASSERT_EQ(potential.size(), 1 + GetParam().potential_rows);
  EXPECT_EQ(potential[0], "      R(fm)     V(MeV) ");
  for (std::size_t i = 1; i < potential.size(); ++i)
    EXPECT_EQ(potential[i].substr(10), "         NaN");
  for (const char* name : {"sigma_cap.DAT", "T.dat", "Bdis.dat"})
    EXPECT_EQ(r.file(name).size(), 0u) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Reactions, ShallowStop,
    testing::Values(
        // Radii of zero-mass nuclei are not finite; the grid starts at 2.5 fm below zero.
        ShallowCase{"ZeroMasses", "0 0 0 0\n", 185,
                    {"A1 = 0 is below 1: a nucleus has at least one nucleon; " + check_the_reaction,
                     "A2 = 0 is below 1: a nucleus has at least one nucleon; " + check_the_reaction,
                     no_barrier, no_pocket, potential_not_finite(185)}},
        // Coulomb and nuclear terms both overflow and cancel to NaN; the grid of 16O + 208Pb.
        ShallowCase{"HugeProtonNumber", "16 1e308 208 82\n", 84,
                    {"Z1 = 1e+308 is above A1 = 16: a nucleus has no more protons than nucleons; "
                     "are A and Z swapped? " + check_the_reaction,
                     no_barrier, no_pocket, potential_not_finite(84)}},
        // A negative mass number gives a radius sum that is not a number: no grid.
        ShallowCase{"NegativeMassNumber", "-16 8 208 82\n", 0,
                    {"A1 = -16 is below 1: a nucleus has at least one nucleon; " + check_the_reaction,
                     "Z1 = 8 is above A1 = -16: a nucleus has no more protons than nucleons; are A "
                     "and Z swapped? " + check_the_reaction,
                     no_barrier, no_pocket}},
        ShallowCase{"LargestReals", "1e308 1e308 1e308 1e308\n", 0, {no_barrier, no_pocket}},
        // Beyond the 16-bit field of the reaction record; a nucleus that large reaches
        // past the end of the radial grid, so the record is never written.
        ShallowCase{"MassNumberBeyond16Bits", "40000 20 208 82\n", 0, {no_barrier, no_pocket}}),
    [](const testing::TestParamInfo<ShallowCase>& test) { return std::string(test.param.name); });

// Without charge on the projectile there is no barrier: B0 = RB0 = 0, so RB = 0 and the
// curvature at r = 0 is infinite. Every transmission is then not a number, which never
// stops the partial waves: each energy has all 151.
TEST(ExtremeReaction, UnchargedProjectileRunsWithNonFiniteCurvature) {
  const ExtremeRun r("1 0 208 82\n");

  EXPECT_EQ(r.run.status, 0);
  EXPECT_EQ(r.run.errors,
            warning_lines({no_barrier,
                           "the energy grid starts at E = -5.00 MeV: cross sections at E <= 0 are "
                           "not physical; use only the energies above 0",
                           "the report holds values that are not finite (hw = Infinity, hw0 = "
                           "Infinity): the results that follow from them are not physical; check "
                           "the reaction and the nuclide table",
                           "the cross section or a transmission is not finite at 45 of 45 "
                           "energies, the first at E = -5.00 MeV (sigma_cap.DAT, T.dat): do not "
                           "use those energies"}));
  const auto console = r.console();
  ASSERT_EQ(console.size(), 5u);
  EXPECT_EQ(console[1], "      1       +    208 Pb                ");
  EXPECT_EQ(summary_field(console[3], 1), "    0.000");  // RB
  EXPECT_EQ(summary_field(console[3], 2), " Infinity");  // hw
  EXPECT_EQ(summary_field(console[4], 0), "    0.000");  // B0
  EXPECT_EQ(summary_field(console[4], 2), " Infinity");  // hw0
  const auto sigma = r.file("sigma_cap.DAT");
  const auto transmission = r.file("T.dat");
  ASSERT_GT(sigma.size(), 5u);
  const std::size_t energies = sigma.size() - 5;
  EXPECT_EQ(transmission.size(), 2 + 151 * energies);
  EXPECT_TRUE(std::all_of(transmission.begin() + 2, transmission.end(),
                          [](const std::string& record) { return record.ends_with("NaN"); }));
  EXPECT_EQ(sigma.back(), console[3]);
}

// A negative charge makes the mean barrier not a number, and so the width: the energy
// grid is empty, and the files hold their headers and the closing records only.
TEST(ExtremeReaction, NotANumberBarrierGivesAnEmptyEnergyGrid) {
  const ExtremeRun r("16 8 208 -82\n");

  EXPECT_EQ(r.run.status, 0);
  const std::string table = (r.directory / "WS4_Beta4.txt").string();
  EXPECT_EQ(r.run.errors,
            warning_lines(
                {"Z2 = -82 is below 0: a proton number is 0 or more; " + check_the_reaction,
                 "the target (A = 208, Z = -82) is not in the nuclide table " + table +
                     ": its mass excess and deformation are taken as 0, so Qvalue, E*, W1 and the "
                     "cross sections are not physical; add it to the table or use a table that "
                     "has it",
                 "the compound nucleus (A = 224, Z = -74) is not in the nuclide table " + table +
                     ": its mass excess is taken as 0, so Qvalue, E*, W1 and the cross sections "
                     "are not physical; add it to the table or use a table that has it",
                 no_barrier,
                 "E* = B0 + Qvalue = -3.294 MeV is below 0: the compound nucleus cannot form at "
                 "the barrier; check the mass excesses of the partners and the compound nucleus "
                 "in the nuclide table",
                 "the report holds values that are not finite (Bm = NaN, hw = Infinity, W1 = NaN, "
                 "hw0 = Infinity): the results that follow from them are not physical; check the "
                 "reaction and the nuclide table"}));
  const auto console = r.console();
  ASSERT_EQ(console.size(), 5u);
  EXPECT_EQ(console[1], "     16 O     +    208                   ");
  EXPECT_EQ(summary_field(console[3], 0), "      NaN");  // Bm
  EXPECT_EQ(summary_field(console[3], 3), "      NaN");  // W1
  EXPECT_EQ(r.file("T.dat"), (std::vector<std::string>{transmission_header, " "}));
  EXPECT_EQ(r.file("sigma_cap.DAT"),
            (std::vector<std::string>{console[1], sigma_header, " ", " ", console[3]}));
  EXPECT_EQ(r.file("Bdis.dat").size(), 0u);
}

// Proton numbers beyond the element symbols and the nuclide grid: blank symbol, no grid
// term, and an ordinary run.
TEST(ExtremeReaction, ProtonNumberAbove130RunsThrough) {
  const ExtremeRun r("200 131 16 8\n");

  EXPECT_EQ(r.run.status, 0);
  const std::string table = (r.directory / "WS4_Beta4.txt").string();
  EXPECT_EQ(r.run.errors,
            warning_lines({"the projectile (A = 200, Z = 131) is not in the nuclide table " +
                               table +
                               ": its mass excess and deformation are taken as 0, so Qvalue, E*, "
                               "W1 and the cross sections are not physical; add it to the table "
                               "or use a table that has it",
                           "the compound nucleus (A = 216, Z = 139) is not in the nuclide table " +
                               table +
                               ": its mass excess is taken as 0, so Qvalue, E*, W1 and the cross "
                               "sections are not physical; add it to the table or use a table "
                               "that has it"}));
  const auto console = r.console();
  ASSERT_EQ(console.size(), 5u);
  EXPECT_EQ(console[1], "    200       +     16 O                 ");
  const auto sigma = r.file("sigma_cap.DAT");
  ASSERT_GT(sigma.size(), 5u);
  EXPECT_EQ(sigma.back(), console[3]);
  EXPECT_GT(r.file("Bdis.dat").size(), 0u);
}

struct LimitCase {
  const char* name;
  const char* answer;
  std::string (*table)();
};

void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

class EnergyGridLimit : public testing::TestWithParam<LimitCase> {};

// A grid of more energies than the limit would run for hours and fill the disk: the run
// ends with diagnostic 65 on "T.dat" before the first energy, keeping what it wrote.
TEST_P(EnergyGridLimit, EndsTheRunBeforeTheFirstEnergy) {
  const ExtremeRun r(GetParam().answer, GetParam().table());

  EXPECT_EQ(r.run.status, 65);
  EXPECT_EQ(r.run.errors, "capture: severe (65): energy grid too large, unit 11, file " +
                              (r.directory / "T.dat").string() + "\n");
  const auto console = r.console();
  ASSERT_EQ(console.size(), 2u);
  EXPECT_EQ(console[0], prompt);
  EXPECT_EQ(r.file("sigma_cap.DAT"), (std::vector<std::string>{console[1], sigma_header, " "}));
  EXPECT_EQ(r.file("T.dat"), (std::vector<std::string>{transmission_header, " "}));
  EXPECT_EQ(r.file("Bdis.dat").size(), 0u);
  EXPECT_GT(r.file("Potential.DAT").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Reactions, EnergyGridLimit,
    testing::Values(
        // A barrier of some 3800 MeV and a width of 6500 MeV: about 65000 energies.
        LimitCase{"HugeBarrier", "250 200 250 200\n", test_support::reference_table},
        // A mass excess of 1e300 MeV makes the width infinite, and the grid endless.
        LimitCase{"InfiniteWidth", "16 8 208 82\n",
                  [] {
                    return driver_tests::reference_table_replacing(16, 8,
                                                                   "16 8 1e300 0.2815 0.0192\n");
                  }}),
    [](const testing::TestParamInfo<LimitCase>& test) { return std::string(test.param.name); });

}  // namespace
