// The warnings of a computation: which reactions give which, in which order, and how a
// streaming sink receives them.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "capture/compute.h"
#include "support/program_run.h"

namespace {

// Built once, on the first call, from the shared reference text, and reused by every test below.
// The name it is given is the one the warning messages quote, as in "not in the nuclide table
// WS4_Beta4.txt".
const capture::NuclideTable& reference_table() {
  static const capture::NuclideTable table =
      capture::NuclideTable::from_text(test_support::reference_table(), "WS4_Beta4.txt");
  return table;
}

// Keeps only each warning's code, in the order the computation reported them, duplicates included.
// For 16O + 300Pb that is two "missing-nuclide": one for the target, one for the compound nucleus.
std::vector<std::string> codes(const std::vector<capture::Warning>& warnings) {
  std::vector<std::string> list;
  for (const capture::Warning& warning : warnings) list.push_back(warning.code);
  return list;
}

TEST(Warnings, NameWhatIsNotPhysicalAndNothingForOrdinaryReactions) {
  struct Case {
    capture::Reaction reaction;
    std::vector<std::string> codes;
  };
  // Each case lists the complete code sequence, so an extra, missing or reordered warning fails
  // the case, not just a wrong code.
  const Case cases[] = {
      // The reference runs, complete and shallow.
      {{16, 8, 208, 82}, {}},
      {{48, 20, 248, 96}, {}},
      {{12, 6, 12, 6}, {}},
      {{80, 34, 208, 82}, {}},
      // Too heavy for a pocket: the grid reaches down to -545 MeV and E = 0 is infinite.
      // No table holds a compound nucleus of Z = 184.
      {{238, 92, 238, 92}, {"missing-nuclide", "no-pocket", "energy-not-positive", "non-finite"}},
      {{208, 82, 208, 82}, {"missing-nuclide", "no-pocket", "energy-not-positive", "non-finite"}},
      {{16, 8, 300, 82}, {"missing-nuclide", "missing-nuclide"}},
      {{16.5, 8, 208, 82}, {"not-whole", "missing-nuclide", "missing-nuclide"}},
      // A and Z swapped: the width is not a number and the grid empty.
      {{8, 16, 82, 208},
       {"z-above-a", "z-above-a", "missing-nuclide", "missing-nuclide", "missing-nuclide",
        "no-pocket", "non-finite"}},
      {{16, 8, 208, -82},
       {"negative-z", "missing-nuclide", "missing-nuclide", "no-barrier", "negative-estar",
        "non-finite"}},
      {{1, 0, 208, 82}, {"no-barrier", "energy-not-positive", "non-finite", "non-finite"}},
      // A shallow-pocket stop checks the reaction and the scan, and looks nothing up.
      {{0, 0, 0, 0}, {"mass-below-one", "mass-below-one", "no-barrier", "no-pocket", "non-finite"}},
  };
  for (const Case& c : cases) {
    const capture::Reaction& r = c.reaction;
    // The whole vector is compared, so count and order both matter. The four numbers printed
    // identify the failing reaction.
    EXPECT_EQ(codes(capture::compute(r, reference_table()).warnings), c.codes)
        << r.A1 << " " << r.Z1 << " " << r.A2 << " " << r.Z2;
  }
}

// The reference table with the records of 208Pb and 224Th marked as liquid-drop
// extensions: the reads skip the mark, so 16O + 208Pb gives the numbers of the plain
// table, and warns of the two marked nuclides. A mark must be an item of its own.
TEST(Warnings, NameTheNuclidesWhoseMassIsALiquidDropExtension) {
  // A copy of the reference text, edited below; reference_table() itself stays unmarked.
  std::string text = test_support::reference_table();
  for (const auto& [record, mark] :
       {std::pair{" 208   82     -19.6387   0.0223  -0.0569", "  liquid-drop"},
        std::pair{" 224   90       7.8718  -0.2000  -0.1100", " liquid-drop \t"},
        std::pair{"  16    8      -3.2938   0.2815   0.0192", " not-liquid-drop"}}) {
    // Searching with the trailing newline matches the whole record, not the start of a longer
    // line, and puts the mark just before that newline.
    const std::size_t at = text.find(std::string(record) + "\n");
    ASSERT_NE(at, std::string::npos) << record;
    // The third record gets "not-liquid-drop", which must not count as the mark: only 208Pb and
    // 224Th are expected to warn.
    text.insert(at + std::string_view(record).size(), mark);
  }
  // The same reaction on the unmarked table, as the yardstick for the numbers.
  const capture::Result plain = capture::compute({16, 8, 208, 82}, reference_table());
  const capture::Result marked =
      capture::compute({16, 8, 208, 82}, capture::NuclideTable::from_text(text, "marked.txt"));

  // One "model-mass" for the marked target 208Pb and one for the compound nucleus 224Th. The 16O
  // record with "not-liquid-drop" adds none.
  EXPECT_EQ(codes(marked.warnings), (std::vector<std::string>{"model-mass", "model-mass"}));
  // Asserted before warnings[1] is read, so a short list stops the test rather than indexing past
  // the end.
  ASSERT_EQ(marked.warnings.size(), 2u);
  EXPECT_EQ(marked.warnings[1].message,
            "the compound nucleus (A = 224, Z = 90) takes its mass excess from a liquid-drop "
            "extension of the nuclide table marked.txt, which can be off by many MeV this far "
            "from stability: Qvalue, E*, W1 and the cross sections are rough estimates; use a "
            "table with a measured or better model mass for it");
  // The mark changes no number: Qvalue, W1 and every cross section compare exactly equal.
  EXPECT_EQ(marked.barrier.Qvalue, plain.barrier.Qvalue);
  EXPECT_EQ(marked.barrier.W1, plain.barrier.W1);
  ASSERT_EQ(marked.energies.size(), plain.energies.size());
  for (std::size_t i = 0; i < plain.energies.size(); ++i) {
    EXPECT_EQ(marked.energies[i].sigma, plain.energies[i].sigma) << "energy " << i;
  }
}

TEST(Warnings, SayWhatTheRunCannotVouchForAndWhatToDo) {
  const auto warnings = capture::compute({16, 8, 300, 82}, reference_table()).warnings;
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0].message,
            "the target (A = 300, Z = 82) is not in the nuclide table WS4_Beta4.txt: its mass "
            "excess and deformation are taken as 0, so Qvalue, E*, W1 and the cross sections are "
            "not physical; add it to the table or use a table that has it");
  // Compound nucleus A = 16 + 300 = 316, Z = 8 + 82 = 90, which the reference table lacks.
  EXPECT_EQ(warnings[1].message,
            "the compound nucleus (A = 316, Z = 90) is not in the nuclide table WS4_Beta4.txt: "
            "its mass excess is taken as 0, so Qvalue, E*, W1 and the cross sections are not "
            "physical; add it to the table or use a table that has it");

  const auto heavy = capture::compute({238, 92, 238, 92}, reference_table()).warnings;
  ASSERT_EQ(heavy.size(), 4u);
  // By the case table, the four codes for 238U + 238U are missing-nuclide, no-pocket,
  // energy-not-positive and non-finite, so index 2 and index 3 are the last two.
  EXPECT_EQ(heavy[2].message,
            "the energy grid starts at E = -546.00 MeV: cross sections at E <= 0 are not "
            "physical; use only the energies above 0");
  // Only the energy at E = 0 of the 2895 is not finite. The same count comes back in the sink test
  // at the end.
  EXPECT_EQ(heavy[3].message,
            "the cross section or a transmission is not finite at 1 of 2895 energies, the first "
            "at E = 0.00 MeV (sigma_cap.DAT, T.dat): do not use those energies");
}

// Records the calls a sink receives, by name.
class CallLog : public capture::ResultSink {
 public:
  void potential(const capture::Reaction&, std::span<const capture::PotentialPoint>,
                 const capture::Barrier&) override {
    calls.push_back("potential");
  }
  void shallow_pocket(const capture::Barrier&) override { calls.push_back("shallow_pocket"); }
  void barrier(const capture::Reaction&, const capture::Barrier&,
               std::span<const capture::DistributionPoint>, std::int64_t) override {
    calls.push_back("barrier");
  }
  // A run of energy calls leaves a single "energy" entry, so the log stays short however many
  // energies there are.
  void energy(const capture::EnergyPoint&) override {
    if (calls.back() != "energy") calls.push_back("energy");
  }
  void finished(const capture::Barrier&) override { calls.push_back("finished"); }
  void warning(const capture::Warning& warning) override {
    calls.push_back("warning " + warning.code);
  }

  std::vector<std::string> calls;
};

// Warnings arrive after "finished" in a complete run. In a shallow-pocket stop they follow
// "shallow_pocket", with no barrier, energy or finished call between.
TEST(Warnings, ComeToASinkLastAndAreTheResultsWarnings) {
  CallLog complete;
  capture::compute({16, 8, 300, 82}, reference_table(), complete);
  EXPECT_EQ(complete.calls,
            (std::vector<std::string>{"potential", "barrier", "energy", "finished",
                                      "warning missing-nuclide", "warning missing-nuclide"}));
  CallLog shallow;
  capture::compute({0, 0, 0, 0}, reference_table(), shallow);
  EXPECT_EQ(shallow.calls,
            (std::vector<std::string>{"potential", "shallow_pocket", "warning mass-below-one",
                                      "warning mass-below-one", "warning no-barrier",
                                      "warning no-pocket", "warning non-finite"}));
  // A sink that does not listen for warnings still receives everything else.
  struct Deaf : capture::ResultSink {
    // Deaf does not override warning(); it still receives every energy, and compute still reports
    // End::Complete.
    void potential(const capture::Reaction&, std::span<const capture::PotentialPoint>,
                   const capture::Barrier&) override {}
    void shallow_pocket(const capture::Barrier&) override {}
    void barrier(const capture::Reaction&, const capture::Barrier&,
                 std::span<const capture::DistributionPoint>, std::int64_t) override {}
    void energy(const capture::EnergyPoint&) override { ++energies; }
    void finished(const capture::Barrier&) override {}
    int energies = 0;
  } deaf;
  EXPECT_EQ(capture::compute({238, 92, 238, 92}, reference_table(), deaf), capture::End::Complete);
  // 2895 matches the energy count quoted in the non-finite message for the same reaction.
  EXPECT_EQ(deaf.energies, 2895);
}

}  // namespace
