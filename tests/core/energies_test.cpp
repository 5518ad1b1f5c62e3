// Energies of one's choice: the energy list, its frames against values worked out by
// hand, and computations at chosen energies against the default grid's bits.

#include "capture/energies.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "capture/compute.h"
#include "support/program_run.h"

namespace {

const capture::NuclideTable& reference_table() {
  static const capture::NuclideTable table =
      capture::NuclideTable::from_text(test_support::reference_table(), "WS4_Beta4.txt");
  return table;
}

std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

TEST(EnergySpec, ReadsListsRangesAndFrames) {
  struct Case {
    const char* text;
    capture::EnergyFrame frame;
    std::vector<double> values;
  };
  const Case cases[] = {
      {"60", capture::EnergyFrame::Ecm, {60}},
      {"Ecm=60:61:0.25", capture::EnergyFrame::Ecm, {60, 60.25, 60.5, 60.75, 61}},
      {"E*=30:33:1", capture::EnergyFrame::Estar, {30, 31, 32, 33}},
      {"Estar=35", capture::EnergyFrame::Estar, {35}},
      {" Elab = 240, 245 ,250 ", capture::EnergyFrame::Elab, {240, 245, 250}},
      // A range and a list together; the stop is reached through rounding.
      {"0:0.3:0.1,1e1", capture::EnergyFrame::Ecm, {0, 0.1, 0.2, 0.1 * 3, 10}},
      // A stop off the steps ends the range at the step below it.
      {"1:2.9:1", capture::EnergyFrame::Ecm, {1, 2}},
      {"-5,5", capture::EnergyFrame::Ecm, {-5, 5}},
  };
  for (const Case& c : cases) {
    const capture::EnergySpec spec = capture::parse_energy_spec(c.text);
    EXPECT_EQ(spec.frame, c.frame) << c.text;
    EXPECT_EQ(spec.values, c.values) << c.text;
  }
  EXPECT_EQ(capture::parse_energy_spec("1:10000:1").values.size(), 10000u);
}

TEST(EnergySpec, RefusesWithOneLineSayingWhy) {
  struct Case {
    const char* text;
    const char* why;
  };
  const Case cases[] = {
      {"", "no energy"},
      {"E*=", "no energy"},
      {"Ekin=30", "the frame 'Ekin' is not Ecm, Elab or E*"},
      {"30,,40", "an empty item between commas"},
      {"30,abc", "'abc' is not a number"},
      {"30MeV", "'30MeV' is not a number"},
      {"nan", "'nan' is not a finite number"},
      {"10:inf:1", "'inf' is not a finite number"},
      {"1e400", "'1e400' is not a finite number"},
      {"50:30:1", "the range '50:30:1' runs backwards"},
      {"30:50:0", "the step of '30:50:0' is not above 0"},
      {"30:50:-1", "the step of '30:50:-1' is not above 0"},
      {"30:50", "a range is START:STOP:STEP, not '30:50'"},
      {"40,30", "the energies must increase, but 30 follows 40"},
      {"30:40:1,40", "the energies must increase, but 40 follows 40"},
      {"1e300:1.9998e300:1e296",
       "1e+300 MeV lies beyond 100000 MeV in size, the most the files show in every frame"},
      {"Elab=99999:100001:1",
       "100001 MeV lies beyond 100000 MeV in size, the most the files show in every frame"},
      {"E*=-100000.5",
       "-100000.5 MeV lies beyond 100000 MeV in size, the most the files show in every frame"},
      {"0:1e9:1e-9", "more than 10000 energies"},
      {"1:10001:1", "more than 10000 energies"},
      {"1:5000:1,5001:10001:1", "more than 10000 energies"},
  };
  for (const Case& c : cases) {
    try {
      capture::parse_energy_spec(c.text);
      ADD_FAILURE() << "accepted '" << c.text << "'";
    } catch (const std::invalid_argument& refused) {
      EXPECT_EQ(refused.what(),
                "invalid energy list '" + std::string(c.text) + "': " + c.why);
    }
  }
  std::string long_list = "1";
  for (int k = 2; k <= 10001; ++k) long_list += "," + std::to_string(k);
  EXPECT_THROW(capture::parse_energy_spec(long_list), std::invalid_argument);
}

// Each frame against values worked out by hand from the reference table's mass excesses
// (MeV): 16O -3.2938, 208Pb -19.6387, 224Th 7.8718; 48Ca -44.9156, 238U 34.2188,
// 286Cn 148.3780; 249Bk 56.9472, 297Ts 183.2878; Q = dM1 + dM2 - dMCN.
TEST(EnergyFrames, AgreeWithHandComputedValues) {
  struct Case {
    capture::Reaction reaction;
    capture::EnergyFrame given_frame;
    double given;
    double Ecm, Elab, Estar;
  };
  using capture::EnergyFrame;
  const Case cases[] = {
      // Q = -30.8043; Elab = 63.1 * 224 / 208.
      {{16, 8, 208, 82}, EnergyFrame::Ecm, 63.1, 63.1, 67.953846153846, 32.2957},
      // Q = -159.0748; Elab = 240 * 286 / 238.
      {{48, 20, 238, 92}, EnergyFrame::Elab, 288.403361344537, 240.0, 288.403361344537, 80.9252},
      // Q = -171.2562; Ecm = 35 + 171.2562, Elab = Ecm * 297 / 249.
      {{48, 20, 249, 97}, EnergyFrame::Estar, 35.0, 206.2562, 246.016431325301, 35.0},
  };
  for (const Case& c : cases) {
    const capture::Barrier barrier = capture::compute(c.reaction, reference_table()).barrier;
    const double Ecm = capture::centre_of_mass_energy(c.given_frame, c.given, c.reaction, barrier);
    EXPECT_NEAR(Ecm, c.Ecm, 1e-9) << c.reaction.A2;
    EXPECT_NEAR(capture::energy_in_frame(EnergyFrame::Elab, Ecm, c.reaction, barrier), c.Elab, 1e-9);
    EXPECT_NEAR(capture::energy_in_frame(EnergyFrame::Estar, Ecm, c.reaction, barrier), c.Estar,
                1e-9);
    EXPECT_EQ(capture::energy_in_frame(EnergyFrame::Ecm, Ecm, c.reaction, barrier), Ecm);
    EXPECT_EQ(capture::lab_energy(Ecm, c.reaction),
              capture::energy_in_frame(EnergyFrame::Elab, Ecm, c.reaction, barrier));
  }
}

// Every frame of the table is read by its word and its name, and its two conversions undo
// each other, for a reaction of unequal partners and a Q value far from 0.
TEST(EnergyFrames, AreReadByWordAndNameAndConvertBothWays) {
  const capture::Reaction reaction{48, 20, 249, 97};
  const capture::Barrier barrier = capture::compute(reaction, reference_table()).barrier;
  for (const capture::EnergyFrameEntry& frame : capture::energy_frames) {
    SCOPED_TRACE(frame.name);
    for (const std::string_view spelling : {frame.word, frame.name}) {
      EXPECT_EQ(capture::parse_energy_spec(std::string(spelling) + "=35").frame, frame.id);
    }
    for (const double E : {-20.0, 35.0, 240.5}) {
      const double Ecm = capture::centre_of_mass_energy(frame.id, E, reaction, barrier);
      EXPECT_NEAR(capture::energy_in_frame(frame.id, Ecm, reaction, barrier), E, 1e-12 * 240.5);
    }
  }
  EXPECT_EQ(capture::frame_of("estar"), std::nullopt);
}

// The default grid's energies given as an energy list, and one by one, give the grid's
// values bit for bit: an energy's values do not depend on the energies computed with it.
TEST(ChosenEnergies, OnTheGridGiveTheGridsBits) {
  const capture::Reaction reaction{48, 20, 238, 92};
  const capture::Result grid = capture::compute(reaction, reference_table());
  std::string text = "Ecm=";
  std::vector<double> E;
  for (const capture::EnergyPoint& point : grid.energies) {
    text += (E.empty() ? "" : ",") + std::to_string(point.E);
    E.push_back(point.E);
  }
  capture::ComputeOptions options;
  options.threads = 2;
  options.energies = capture::parse_energy_spec(text);
  const capture::Result chosen = capture::compute(reaction, reference_table(), options);
  const std::vector<capture::EnergyPoint> at = capture::cross_sections_at(grid.barrier, E);
  ASSERT_EQ(chosen.energies.size(), grid.energies.size());
  ASSERT_EQ(at.size(), grid.energies.size());
  for (std::size_t k = 0; k < E.size(); ++k) {
    for (const capture::EnergyPoint* point : {&chosen.energies[k], &at[k]}) {
      ASSERT_EQ(bits(point->E), bits(grid.energies[k].E));
      ASSERT_EQ(bits(point->sigma), bits(grid.energies[k].sigma)) << point->E;
      ASSERT_EQ(point->wave_count, grid.energies[k].wave_count);
      for (std::size_t L = 0; L < point->T.size(); ++L) {
        ASSERT_EQ(bits(point->T[L]), bits(grid.energies[k].T[L])) << point->E << " L " << L;
      }
    }
  }
  EXPECT_EQ(chosen.potential.size(), grid.potential.size());
  EXPECT_EQ(chosen.distribution.size(), grid.distribution.size());
  EXPECT_EQ(bits(chosen.barrier.Bm), bits(grid.barrier.Bm));
}

// Energies at or below 0, computed or chosen afterwards, warn by one rule: the lowest
// of them named, and the cross sections that are not finite (E = 0) counted.
TEST(ChosenEnergies, WarnAsAComputationWarnsOfItsOwnEnergies) {
  const capture::Reaction reaction{16, 8, 208, 82};
  capture::ComputeOptions options;
  options.energies = capture::parse_energy_spec("-2,0,70");
  const capture::Result computed = capture::compute(reaction, reference_table(), options);
  const std::vector<double> E{70, 0, -2, std::numeric_limits<double>::quiet_NaN()};
  const std::vector<capture::Warning> chosen =
      capture::chosen_energy_warnings(capture::cross_sections_at(computed.barrier, E));

  std::vector<std::string> computed_codes;
  for (const capture::Warning& w : computed.warnings) computed_codes.push_back(w.code);
  EXPECT_EQ(computed_codes, (std::vector<std::string>{"energy-not-positive", "non-finite"}));
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(chosen[0].code, "energy-not-positive");
  EXPECT_EQ(chosen[0].message,
            "the lowest of the chosen energies is E = -2.00 MeV: cross sections at E <= 0 are "
            "not physical; use only the energies above 0");
  EXPECT_EQ(chosen[1].code, "non-finite");
  EXPECT_EQ(chosen[1].message,
            "the cross section or a transmission is not finite at 2 of 4 energies, the first "
            "at E = 0.00 MeV: do not use those energies");
  EXPECT_TRUE(capture::chosen_energy_warnings(
                  capture::cross_sections_at(computed.barrier, std::vector<double>{60, 80}))
                  .empty());
}

// Energies given in another frame: E* less Q.
TEST(ChosenEnergies, InAnotherFrameAreEstarLessQ) {
  const capture::Reaction reaction{48, 20, 249, 97};
  capture::ComputeOptions options;
  options.energies = capture::parse_energy_spec("E*=30:40:5");
  const capture::Result result = capture::compute(reaction, reference_table(), options);
  ASSERT_EQ(result.energies.size(), 3u);
  const double Q = result.barrier.Qvalue;
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(result.energies[k].E, (30.0 + 5.0 * static_cast<double>(k)) - Q);
    EXPECT_GT(result.energies[k].sigma, 0.0);
  }
  EXPECT_LT(result.energies[0].sigma, result.energies[2].sigma);
  EXPECT_TRUE(result.warnings.empty());
}

}  // namespace
