// The records of the capture calculation: reaction record, "sigma_cap.DAT", "T.dat"
// and "Bdis.dat".

#include "capture/excitation_function.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "capture/result_report.h"
#include "support/output_files.h"

namespace {

using Records = std::vector<std::string>;

// These are the unit numbers of the three data files opened in the fixture. The console channel
// takes textio::console_output_unit instead.
constexpr int sigma_unit = 3, transmission_unit = 11, distribution_unit = 12;
// This reaction record heads both the console and sigma_cap.DAT.
const std::string reaction_record = "     16 O     +    208 Pb                ";
const std::string sigma_header = "    Ecm(MeV),   sigma_cap(mb) ";
const std::string transmission_header = "    Ecm(MeV),   L,    T(E,L)";

// hw, mu and RB are fixed, so Bm and W1 alone choose the energy grid and the barrier distribution.
potential::BarrierParameters barrier_of(double Bm, double W1) {
  potential::BarrierParameters barrier;
  barrier.Bm = Bm;
  barrier.W1 = W1;
  barrier.hw = 4;
  barrier.mu = 10000;
  barrier.RB = 10;
  barrier.B0 = Bm + 2;
  barrier.Bcap = 16;
  return barrier;
}

// A capture calculation of 16O + 208Pb into the files of a temporary directory.
class ExcitationFunction : public testing::Test {
 protected:
  // compute_excitation_function fills all four channels and returns the number of energies. The
  // report, when asked for, must be written before the channels are closed. Every channel is
  // closed before any file is read back.
  std::int64_t compute(const potential::BarrierParameters& barrier, bool with_report = false) {
    const std::int64_t energies = capture::compute_excitation_function(
        {16, 8, 208, 82}, barrier, {console, sigma, transmission, distribution});
    if (with_report) capture::write_result_report(console, sigma, barrier);
    for (textio::OutputChannel* channel : {&console, &sigma, &transmission, &distribution}) {
      channel->close();
    }
    return energies;
  }
  Records records(const char* name) const { return files.records(name); }

  // files must stay declared before the channels: members are initialized in declaration order,
  // and each channel is opened from files.
  test_support::OutputFiles files;
  textio::OutputChannel console = files.open(textio::console_output_unit, "console");
  textio::OutputChannel sigma = files.open(sigma_unit, "sigma_cap.DAT");
  textio::OutputChannel transmission = files.open(transmission_unit, "T.dat");
  textio::OutputChannel distribution = files.open(distribution_unit, "Bdis.dat");
};

// The "T.dat" records of the energy whose F10.2 field is `energy`.
Records records_of_energy(const Records& rows, const std::string& energy) {
  Records selected;
  std::copy_if(rows.begin(), rows.end(), std::back_inserter(selected),
               [&](const std::string& row) { return row.substr(1, 10) == energy; });
  return selected;
}

TEST_F(ExcitationFunction, WorkedExampleWritesEveryFile) {
  // Bm 100 and W1 2 give 88 energies from 91.00 to 134.50 MeV: 87 steps of 0.5 MeV.
  EXPECT_EQ(compute(barrier_of(100, 2)), 88);

  EXPECT_EQ(records("console"), Records{reaction_record});

  const Records sigma_rows = records("sigma_cap.DAT");
  // Three header records (reaction, column header, blank) come first, then one record per energy.
  ASSERT_EQ(sigma_rows.size(), 3u + 88u);
  EXPECT_EQ(Records(sigma_rows.begin(), sigma_rows.begin() + 3),
            (Records{reaction_record, sigma_header, " "}));
  EXPECT_EQ(sigma_rows[3].substr(0, 11), "      91.00");
  EXPECT_EQ(sigma_rows.back().substr(0, 11), "     134.50");

  const Records t_rows = records("T.dat");
  ASSERT_GE(t_rows.size(), 2u);
  EXPECT_EQ(t_rows[0], transmission_header);
  EXPECT_EQ(t_rows[1], " ");
  const Records at_100 = records_of_energy(t_rows, "    100.00");
  // At 100 MeV, T.dat holds 28 partial waves, L = 0 to 27. Each record is a blank, a 10-wide
  // energy, a 6-wide L and a 15-wide T.
  ASSERT_EQ(at_100.size(), 28u);
  EXPECT_EQ(at_100.front(), std::string(" ") + "    100.00" + "     0" + "     0.3370E+00");
  EXPECT_EQ(at_100.back().substr(11, 6), "    27");

  const Records d_rows = records("Bdis.dat");
  // 201 points run 0.225 MeV apart from 85 to 130 MeV, and the densities at the two ends are
  // equal.
  ASSERT_EQ(d_rows.size(), 201u);
  EXPECT_EQ(d_rows[0], std::string(" ") + "   85.0000" + "     0.1741E-11");
  EXPECT_EQ(d_rows[100], std::string(" ") + "  107.5000" + "     0.2628E-01");
  EXPECT_EQ(d_rows[200], std::string(" ") + "  130.0000" + "     0.1741E-11");
  EXPECT_EQ(files.diagnostics(), "");
}

TEST_F(ExcitationFunction, EmptyEnergyGridWritesOnlyHeadersAndTheReport) {
  // Bm = -200 gives an empty grid. Nothing is computed, yet the report still follows.
  const auto barrier = barrier_of(-200, 1);
  EXPECT_EQ(compute(barrier, true), 0);

  const Records sigma_rows = records("sigma_cap.DAT");
  // sigma_cap.DAT holds its three headers, then the report's blank and barrier summary. The
  // console holds the reaction record and the report's three records.
  ASSERT_EQ(sigma_rows.size(), 5u);
  EXPECT_EQ(Records(sigma_rows.begin(), sigma_rows.begin() + 4),
            (Records{reaction_record, sigma_header, " ", " "}));
  EXPECT_EQ(sigma_rows[4].substr(0, 24), " Bm, RB, hw, W1, Bcap = ");
  EXPECT_EQ(records("T.dat"), (Records{transmission_header, " "}));
  EXPECT_EQ(test_support::read_file(files.path("Bdis.dat")), "");
  EXPECT_EQ(records("console").size(), 4u);
}

TEST_F(ExcitationFunction, NegativeWidthTransmitsNothing) {
  // A negative W1 writes no distribution, and every T and sigma is zero.
  const std::int64_t energies = compute(barrier_of(100, -2));
  ASSERT_GT(energies, 0);

  EXPECT_EQ(test_support::read_file(files.path("Bdis.dat")), "");
  const Records t_rows = records("T.dat");
  // Each energy writes 11 waves, L = 0 to 10.
  ASSERT_EQ(t_rows.size(), 2u + 11u * static_cast<std::size_t>(energies));
  for (std::size_t k = 2; k < t_rows.size(); ++k) {
    ASSERT_EQ(t_rows[k].substr(17), "     0.0000E+00") << t_rows[k];
  }
  const Records sigma_rows = records("sigma_cap.DAT");
  for (std::size_t k = 3; k < sigma_rows.size(); ++k) {
    ASSERT_EQ(sigma_rows[k].substr(11), "     0.0000E+00") << sigma_rows[k];
  }
}

TEST_F(ExcitationFunction, ZeroWidthCarriesNotANumberIntoTheRecords) {
  // W1 = 0 puts every distribution point at 100.0000 with a NaN density. The NaN reaches every T
  // and sigma, and each energy writes 151 waves, L = 0 to 150.
  const std::int64_t energies = compute(barrier_of(100, 0));
  ASSERT_GT(energies, 0);

  EXPECT_EQ(records("Bdis.dat"), Records(201, std::string(" ") + "  100.0000" + "            NaN"));
  const Records t_rows = records("T.dat");
  ASSERT_EQ(t_rows.size(), 2u + 151u * static_cast<std::size_t>(energies));
  for (std::size_t k = 2; k < t_rows.size(); ++k) {
    ASSERT_EQ(t_rows[k].substr(17), "            NaN") << t_rows[k];
  }
  EXPECT_EQ(t_rows.back().substr(11, 6), "   150");
  const Records sigma_rows = records("sigma_cap.DAT");
  for (std::size_t k = 3; k < sigma_rows.size(); ++k) {
    ASSERT_EQ(sigma_rows[k].substr(11), "            NaN") << sigma_rows[k];
  }
}

// Masses and charges are truncated toward zero, so 48.9 gives 48, 20.5 gives Ca and 32767.9 gives
// 32767. A mass outside -32768..32767, or NaN, fills its 7-wide field with stars and leaves the
// unit's conversion diagnostic, while the record is still written. Charges 0 and 111 give a blank
// symbol.
TEST(ReactionRecord, NamesThePartnersByTruncatedMassNumberAndSymbol) {
  struct Case {
    nuclide::Reaction reaction;
    const char* record;
    bool fits;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Case> cases{
      {{16, 8, 208, 82}, "     16 O     +    208 Pb                ", true},
      {{1, 1, 1, 1}, "      1 H     +      1 H                 ", true},
      {{48.9, 20.5, 248.2, 96}, "     48 Ca    +    248 Cm                ", true},
      {{32767.9, 0, -32768, 111}, "  32767       + -32768                   ", true},
      {{32768, 8, 208, 82}, "******* O     +    208 Pb                ", false},
      {{16, 8, -32769, 82}, "     16 O     +******* Pb                ", false},
      {{nan, 8, 208, 82}, "******* O     +    208 Pb                ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    test_support::OutputFiles files;
    textio::OutputChannel channel = files.open(sigma_unit, "sigma_cap.DAT");
    capture::write_reaction_record(channel, c.reaction);
    channel.close();
    EXPECT_EQ(files.records("sigma_cap.DAT"), Records{c.record});
    EXPECT_EQ(files.diagnostics(),
              c.fits ? "" : files.conversion_diagnostic(sigma_unit, "sigma_cap.DAT"));
  }
}

}  // namespace
