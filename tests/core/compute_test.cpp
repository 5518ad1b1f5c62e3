// The library's computation of a reaction: the numbers of the console run, whatever the
// number of threads, and failures as numbered errors.

#include "capture/compute.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "capture/compute_many.h"
#include "capture/error.h"
#include "support/program_run.h"

namespace {

// This function-local static is built once, on first use; C++ makes that initialization
// thread-safe. Every test shares it, including the concurrent calls.
const capture::NuclideTable& reference_table() {
  static const capture::NuclideTable table =
      capture::NuclideTable::from_text(test_support::reference_table(), "WS4_Beta4.txt");
  return table;
}

TEST(Compute, OxygenOnLeadGivesTheReferenceRunsValues) {
  // The braces give A1, Z1, A2, Z2 of 16O + 208Pb.
  const capture::Result result = capture::compute({16, 8, 208, 82}, reference_table());
  const capture::Barrier& b = result.barrier;
  EXPECT_EQ(result.end, capture::End::Complete);
  // As the reference run prints them, to three decimals.
  EXPECT_NEAR(b.Bm, 74.182, 5e-4);
  EXPECT_NEAR(b.RB, 11.585, 5e-4);
  EXPECT_NEAR(b.hw, 1.966, 5e-4);
  EXPECT_NEAR(b.W1, 2.631, 5e-4);
  EXPECT_NEAR(b.Bcap, 16.486, 5e-4);
  EXPECT_NEAR(b.B0, 76.352, 5e-4);
  EXPECT_NEAR(b.Qvalue, -30.804, 5e-4);
  EXPECT_NEAR(b.hw0, 4.664, 5e-4);
  EXPECT_EQ(b.Estar, b.B0 + b.Qvalue);
  // The run gives 84 potential points, 201 distribution points and 87 energies starting at 62 MeV.
  EXPECT_EQ(result.potential.size(), 84u);
  EXPECT_EQ(result.distribution.size(), 201u);
  ASSERT_EQ(result.energies.size(), 87u);
  EXPECT_EQ(result.energies.front().E, 62.0);
  for (const capture::EnergyPoint& point : result.energies) {
    // Every energy has at least 11 waves, and each T from wave_count up to max_partial_wave is
    // exactly zero.
    ASSERT_GE(point.wave_count, 11);
    for (int L = point.wave_count; L <= capture::max_partial_wave; ++L) {
      ASSERT_EQ(point.T[static_cast<std::size_t>(L)], 0.0) << point.E << " " << L;
    }
  }
}

// Comparing bit patterns makes a NaN equal to itself and tells 0.0 from -0.0.
bool same_bits(double x, double y) { return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y); }

// Field by field: the padding of a struct holds no value.
bool same_bits(const capture::Result& a, const capture::Result& b) {
  if (a.energies.size() != b.energies.size()) return false;
  for (std::size_t k = 0; k < a.energies.size(); ++k) {
    const capture::EnergyPoint &x = a.energies[k], &y = b.energies[k];
    if (!same_bits(x.E, y.E) || !same_bits(x.sigma, y.sigma) || x.wave_count != y.wave_count ||
        std::memcmp(x.T.data(), y.T.data(), sizeof x.T) != 0) {
      return false;
    }
  }
  // With doubles only there is no padding, so memcmp over a Barrier compares values alone.
  static_assert(sizeof(capture::Barrier) == 12 * sizeof(double), "a Barrier is doubles only");
  return std::memcmp(&a.barrier, &b.barrier, sizeof a.barrier) == 0;
}

TEST(Compute, AnyThreadCountAndConcurrentCallsGiveTheSameBits) {
  const capture::Reaction reaction{48, 20, 248, 96};
  const capture::Result one = capture::compute(reaction, reference_table(), {1});
  for (unsigned threads : {2u, 3u, 8u}) {
    EXPECT_TRUE(same_bits(one, capture::compute(reaction, reference_table(), {threads})))
        << threads << " threads";
  }
  // Two computations share the table at once, each on two threads, and both must match the
  // one-thread result.
  capture::Result concurrent[2];
  std::thread other([&] { concurrent[0] = capture::compute(reaction, reference_table(), {2}); });
  concurrent[1] = capture::compute(reaction, reference_table(), {2});
  other.join();
  EXPECT_TRUE(same_bits(one, concurrent[0]));
  EXPECT_TRUE(same_bits(one, concurrent[1]));
}

// Bcap of 0.549 is too shallow, so the run stops after the scan: 63 potential points, no energies
// and no distribution.
TEST(Compute, ShallowPocketEndsAfterTheScan) {
  const capture::Result result = capture::compute({80, 34, 208, 82}, reference_table());
  EXPECT_EQ(result.end, capture::End::ShallowPocket);
  EXPECT_NEAR(result.barrier.Bcap, 0.549, 5e-4);
  EXPECT_EQ(result.potential.size(), 63u);
  EXPECT_TRUE(result.energies.empty());
  EXPECT_TRUE(result.distribution.empty());
}

TEST(Compute, FailuresAreNumberedErrors) {
  struct Case {
    std::string table;
    capture::Reaction reaction;
    int number;
    std::string line_start;
  };
  // Z = 8.5 names no nuclide, and the lookup meets the appended blank line with diagnostic 24.
  const std::string lookup_runs_into_blank_line = test_support::reference_table() + "\n";
  const Case cases[] = {
      {lookup_runs_into_blank_line, {16, 8.5, 208, 82}, 24,
       "capture: severe (24): end-of-file during read, unit 1, file "},
      // A huge proton number asks for an energy grid beyond any real one.
      {test_support::reference_table(), {250, 200, 250, 200}, 65,
       "capture: severe (65): energy grid too large, "},
  };
  for (const Case& c : cases) {
    // The table is given no name. Each expected message is checked only up to its prefix.
    const auto table = capture::NuclideTable::from_text(c.table);
    try {
      capture::compute(c.reaction, table);
      ADD_FAILURE() << "diagnostic " << c.number << " expected";
    } catch (const capture::Error& error) {
      EXPECT_EQ(error.number(), c.number) << error.what();
      EXPECT_EQ(std::string(error.what()).rfind(c.line_start, 0), 0u) << error.what();
    }
  }
  // A missing file fails in from_file itself, with number 30.
  try {
    capture::NuclideTable::from_file("/nonexistent/WS4_Beta4.txt");
    ADD_FAILURE() << "a missing table must fail";
  } catch (const capture::Error& error) {
    EXPECT_EQ(error.number(), 30);
    EXPECT_STREQ(error.what(),
                 "capture: severe (30): open failure, unit 1, file /nonexistent/WS4_Beta4.txt");
  }
}

// Outcomes in the order of the reactions, each as compute gives it alone, for any number
// of jobs; a failing reaction holds its error and the others go on.
TEST(ComputeMany, OutcomesInOrderAsComputedAlone) {
  // The blank line at the end makes the second reaction fail with 24, as in
  // FailuresAreNumberedErrors.
  const auto table =
      capture::NuclideTable::from_text(test_support::reference_table() + "\n", "WS4_Beta4.txt");
  const std::vector<capture::Reaction> reactions = {
      {48, 20, 248, 96}, {16, 8.5, 208, 82}, {80, 34, 208, 82}, {16, 8, 208, 82}};
  for (unsigned jobs : {1u, 3u}) {
    SCOPED_TRACE(jobs);
    const std::vector<capture::Outcome> outcomes = capture::compute_many(reactions, table, {jobs});
    ASSERT_EQ(outcomes.size(), reactions.size());
    // Indices 0, 2 and 3 hold results, and index 2 ends at the shallow pocket. Index 1 holds the
    // error.
    for (std::size_t i : {0u, 2u, 3u}) {
      ASSERT_TRUE(std::holds_alternative<capture::Result>(outcomes[i])) << i;
      EXPECT_TRUE(same_bits(std::get<capture::Result>(outcomes[i]),
                            capture::compute(reactions[i], table, {1})))
          << i;
    }
    EXPECT_EQ(std::get<capture::Result>(outcomes[2]).end, capture::End::ShallowPocket);
    ASSERT_TRUE(std::holds_alternative<capture::Error>(outcomes[1]));
    EXPECT_EQ(std::get<capture::Error>(outcomes[1]).number(), 24);
  }
  // An empty list, with the default options, gives an empty result.
  EXPECT_TRUE(capture::compute_many({}, table).empty());
}

}  // namespace
