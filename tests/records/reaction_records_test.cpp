// The records of a reaction: every layout of the four files and the console, in the
// order of a console run, with asterisks and diagnostics where a value does not fit;
// each file in the file system once complete, and the directory of a run locked against
// another.

#include "records/reaction_records.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "capture/barrier.h"
#include "capture/files.h"
#include "records/directory_lock.h"
#include "support/output_files.h"
#include "textio/io_failure.h"

namespace {

using Records = std::vector<std::string>;

// The unit numbers the diagnostics name for sigma_cap.DAT, Potential.DAT and T.dat;
// conversion_diagnostic pairs each with its file name, and the lock refusal below expects unit 3
// with sigma_cap.DAT.
constexpr int sigma_unit = 3, potential_unit = 10, transmission_unit = 11;
// The record naming 16O + 208Pb at its full fixed width; it opens sigma_cap.DAT and the console,
// and the reaction record test checks the same layout for other partners.
const std::string reaction_record = "     16 O     +    208 Pb                ";
const std::string sigma_header = "    Ecm(MeV),   sigma_cap(mb) ";
const std::string transmission_header = "    Ecm(MeV),   L,    T(E,L)";
// Each value takes nine characters with three decimals, so a value that cannot fit becomes nine
// asterisks, as the starred test expects for Bcap = 100000.
const std::string barrier_summary =
    " Bm, RB, hw, W1, Bcap =    74.182   11.585    1.966    2.631   16.486";
// Only the console prints this summary; complete_sigma ends with barrier_summary alone.
const std::string compound_summary = " B0, Qvalue, hw0,  E* =    80.500  -50.500    4.664   30.000";

// Sets the nine members the two summary records print, with the very values they print, so
// barrier_summary and compound_summary match it digit for digit.
capture::Barrier reported_barrier() {
  capture::Barrier b;
  b.Bm = 74.182;
  b.RB = 11.585;
  b.hw = 1.966;
  b.W1 = 2.631;
  b.Bcap = 16.486;
  b.B0 = 80.5;
  b.Qvalue = -50.5;
  b.hw0 = 4.664;
  b.Estar = 30.0;
  return b;
}

// wave_count is how many transmission values are given; they fill the first slots of point.T, one
// per partial wave, and T.dat prints that many records for the energy.
capture::EnergyPoint energy(double E, std::vector<double> T, double sigma) {
  capture::EnergyPoint point;
  point.E = E;
  point.sigma = sigma;
  point.wave_count = static_cast<int>(T.size());
  std::copy(T.begin(), T.end(), point.T.begin());
  return point;
}

// A result written through the records onto the files and console of a temporary directory.
class ReactionRecords : public testing::Test {
 protected:
  // Replays the result through a fresh writer, then closes the channels and the console so the
  // files are read back as they stand after a whole run.
  void write(const capture::Result& result) {
    records::ReactionRecords writer(&console, channels);
    capture::replay(result, writer);
    close();
  }
  // Tests that drive the writer by hand call this themselves after their last check.
  void close() {
    channels.close();
    console.close();
  }
  // The records of one file of the temporary directory, read back from the file system.
  Records file(const char* name) const { return files.records(name); }

  test_support::OutputFiles files;
  // The console is a file named "console" in the same directory, so its records read back like any
  // other file.
  textio::OutputChannel console = files.open(textio::console_output_unit, "console");
  // Diagnostics go to files.diagnostic_fd(), which files.diagnostics() reads back for comparison.
  records::ReactionChannels channels{records::ReactionFileNames::in(files.directory().string()),
                                     files.diagnostic_fd()};
};

// A complete result of two energies and the records of each file.
capture::Result complete_result() {
  capture::Result result;
  result.reaction = {16, 8, 208, 82};
  result.barrier = reported_barrier();
  result.potential = {{7.63, 94.123}, {7.73, -1.0049}};
  result.distribution = {{85.0, 1.741e-12}, {107.5, 0.02628}};
  // The first energy has two partial waves, so T.dat gets two records for it with L 0 and 1;
  // 1e-120 needs a three-digit exponent and prints as 0.1000-119, and sigma 12345.678 as
  // 0.1235E+05.
  result.energies = {energy(62.0, {0.5, 0.25}, 0.2684e-3), energy(62.5, {1e-120}, 12345.678)};
  return result;
}
// A header, then one record per point with V rounded to three decimals: -1.0049 prints as -1.005.
const Records complete_potential{"      R(fm)     V(MeV) ", "      7.63      94.123",
                                 "      7.73      -1.005"};
// 1.741e-12 prints as 0.1741E-11: the mantissa starts with its first digit after the point.
const Records complete_distribution{"    85.0000     0.1741E-11", "   107.5000     0.2628E-01"};
// A header, a blank record " ", then one record per partial wave, each repeating its energy.
const Records complete_transmission{transmission_header, " ", "      62.00     0     0.5000E+00",
                                    "      62.00     1     0.2500E+00",
                                    "      62.50     0     0.1000-119"};
// Reaction record, header, blank, one record per energy, blank, and the barrier summary last.
const Records complete_sigma{reaction_record, sigma_header, " ", "      62.00     0.2684E-03",
                             "      62.50     0.1235E+05", " ", barrier_summary};

TEST_F(ReactionRecords, CompleteResultWritesEveryFileInItsLayout) {
  write(complete_result());
  EXPECT_EQ(file("Potential.DAT"), complete_potential);
  EXPECT_EQ(file("Bdis.dat"), complete_distribution);
  EXPECT_EQ(file("T.dat"), complete_transmission);
  EXPECT_EQ(file("sigma_cap.DAT"), complete_sigma);
  EXPECT_EQ(file("console"), (Records{reaction_record, " ", barrier_summary, compound_summary}));
  // No diagnostic is written while every value fits its field.
  EXPECT_EQ(files.diagnostics(), "");
}

// The report prints the Barrier's numbers that capture::barrier_fields places in it, each
// at its place and with its label: the warnings about values that are not finite rely on
// it.
TEST_F(ReactionRecords, TheReportPrintsTheLabelledNumbersOfTheBarrierInTheirOrder) {
  capture::Result result = complete_result();
  std::map<int, std::pair<std::string, double>> placed;
  double value = 0.0;
  for (const capture::BarrierField& field : capture::barrier_fields) {
    // Values 1, 2, 3, ... read back exactly from three decimals, so each printed number tells
    // which member it came from.
    value += 1.0;  // each member its own value
    result.barrier.*field.value = value;
    // Members with no place above zero are not printed; emplace failing would mean two members
    // share a place.
    if (field.report_place > 0) {
      EXPECT_TRUE(placed.emplace(field.report_place, std::pair{std::string(field.label), value})
                      .second);
    }
  }
  // The map orders by place, giving the sequence the console should show.
  std::vector<std::pair<std::string, double>> labelled;
  for (const auto& [place, label_and_value] : placed) labelled.push_back(label_and_value);
  write(result);
  std::vector<std::pair<std::string, double>> printed;
  // Only records with " = " carry labels: their comma-separated labels are paired in turn with the
  // numbers after it.
  for (const std::string& record : file("console")) {
    const std::size_t equals = record.find(" = ");
    if (equals == std::string::npos) continue;
    std::istringstream labels(record.substr(0, equals)), values(record.substr(equals + 3));
    for (std::string label; std::getline(labels, label, ',');) {
      label.erase(0, label.find_first_not_of(' '));
      double number = 0.0;
      values >> number;
      printed.emplace_back(label, number);
    }
  }
  EXPECT_EQ(printed, labelled);
}

// Each file is in the file system as soon as its last record is written, long before
// the channels close: a later failure of another file (a full disk) cannot lose it.
TEST_F(ReactionRecords, EachFileReachesTheSystemWhenItsLastRecordIsWritten) {
  const capture::Result result = complete_result();
  records::ReactionRecords writer(&console, channels);
  writer.potential(result.reaction, result.potential, result.barrier);
  EXPECT_EQ(file("Potential.DAT"), complete_potential);
  // The last argument is 2, the number of energies complete_result holds.
  writer.barrier(result.reaction, result.barrier, result.distribution, 2);
  writer.energy(result.energies[0]);
  // Bdis.dat is already complete after the first energy.
  EXPECT_EQ(file("Bdis.dat"), complete_distribution);
  writer.energy(result.energies[1]);
  // T.dat and sigma_cap.DAT are complete after finished, with the channels still open.
  writer.finished(result.barrier);
  EXPECT_EQ(file("T.dat"), complete_transmission);
  EXPECT_EQ(file("sigma_cap.DAT"), complete_sigma);
  close();
}

// One run at a time: while a run holds a directory, another is refused at once with
// diagnostic 75 naming "sigma_cap.DAT", whatever files it would write, and nothing of
// the first is touched.
TEST_F(ReactionRecords, ADirectoryInUseIsRefusedToAnotherRunUntilReleased) {
  const std::string directory = files.directory().string();
  const auto names = records::ReactionFileNames::in(directory);
  // Free-form output adds a leading space, hence " first run" below; the flush makes the text
  // visible so it can show the refused runs left it alone.
  textio::write_free_form(channels[capture::detail::FileId::potential], {"first run"});
  channels[capture::detail::FileId::potential].flush();
  // Held in an optional so reset can release the lock partway through the test.
  auto first = std::make_optional<records::DirectoryLock>(directory, sigma_unit,
                                                          names[capture::detail::FileId::sigma]);
  const std::string refusal = "capture: severe (75): file is in use by another run, unit 3, file " +
                              files.path("sigma_cap.DAT").string();
  try {
    // The refusal comes from the constructor itself, as IoFailure number 75.
    records::DirectoryLock second(directory, sigma_unit, names[capture::detail::FileId::sigma]);
    ADD_FAILURE() << "the second run was let in";
  } catch (const textio::IoFailure& failure) {
    EXPECT_EQ(failure.number(), 75);
    EXPECT_EQ(std::string(failure.what()), refusal);
  }
  // The library's writer of the four files is refused the same way.
  try {
    // write_files reports the same refusal text, as capture::Error.
    capture::write_files(complete_result(), directory);
    ADD_FAILURE() << "write_files wrote into a directory in use";
  } catch (const capture::Error& failure) {
    EXPECT_EQ(std::string(failure.what()), refusal);
  }
  EXPECT_EQ(file("Potential.DAT"), Records{" first run"});
  // Only after the first lock is released and the channels are closed may write_files run, and it
  // then replaces the Potential.DAT text.
  first.reset();
  close();
  EXPECT_NO_THROW(capture::write_files(complete_result(), directory));
  EXPECT_EQ(file("Potential.DAT"), complete_potential);
}

// No energies: Bdis.dat stays empty although a distribution is given.
TEST_F(ReactionRecords, WithoutEnergiesTheDistributionIsNotWritten) {
  capture::Result result;
  result.reaction = {16, 8, 208, 82};
  result.barrier = reported_barrier();
  result.distribution = {{85.0, 1.741e-12}};
  write(result);
  EXPECT_EQ(test_support::read_file(files.path("Bdis.dat")), "");
  EXPECT_EQ(file("T.dat"), (Records{transmission_header, " "}));
  // The two blank records follow each other with no energy record between.
  EXPECT_EQ(file("sigma_cap.DAT"),
            (Records{reaction_record, sigma_header, " ", " ", barrier_summary}));
}

TEST_F(ReactionRecords, ShallowPocketWritesThePotentialAndTheMessageOnly) {
  struct Case {
    double Bcap;
    const char* field;
    bool fits;
  };
  // Bcap prints in six characters with three decimals: -0.0601 gives -0.060, -9.9994 gives -9.999,
  // while -500 cannot fit and gives asterisks plus a console diagnostic.
  for (const Case& c : {Case{0.549, " 0.549", true}, Case{-0.0601, "-0.060", true},
                        Case{-9.9994, "-9.999", true}, Case{-500, "******", false}}) {
    SCOPED_TRACE(c.Bcap);
    // A fresh directory per case, so each case's files hold only its own records.
    test_support::OutputFiles out;
    textio::OutputChannel screen = out.open(textio::console_output_unit, "console");
    records::ReactionChannels files_of_run(records::ReactionFileNames::in(out.directory().string()),
                                           out.diagnostic_fd());
    records::ReactionRecords writer(&screen, files_of_run);
    capture::Result result;
    result.end = capture::End::ShallowPocket;
    result.barrier.Bcap = c.Bcap;
    result.potential = {{7.63, 94.123}};
    capture::replay(result, writer);
    files_of_run.close();
    screen.close();

    const std::string record =
        std::string(" Capture pocket is too shallow for fusion! Bcap = ") + c.field + " MeV";
    EXPECT_EQ(out.records("console"), Records{record});
    // The header and the single point.
    EXPECT_EQ(out.records("Potential.DAT").size(), 2u);
    for (const char* untouched : {"Bdis.dat", "T.dat", "sigma_cap.DAT"}) {
      EXPECT_EQ(test_support::read_file(out.path(untouched)), "") << untouched;
    }
    EXPECT_EQ(out.diagnostics(),
              c.fits ? "" : out.conversion_diagnostic(textio::console_output_unit, "console"));
  }
}

TEST_F(ReactionRecords, ValuesTooWideForTheirFieldsAreStarredAndReportedPerRecord) {
  capture::Result result;
  result.reaction = {16, 8, 208, 82};
  result.barrier = reported_barrier();
  result.barrier.Bcap = 100000;
  // r = 1e-7 prints as 0.00; V of 1e12 and -1e9 do not fit and are starred, while the middle point
  // fits and adds no diagnostic.
  result.potential = {{1e-7, 1e12}, {0.1, 5.0}, {0.2, -1e9}};
  // An energy too wide for F10.2 stars every record of it, each with its diagnostic.
  result.energies = {energy(1e8, {0.5, 0.25}, 1.0)};
  write(result);
  EXPECT_EQ(file("Potential.DAT")[1], "      0.00************");
  EXPECT_EQ(file("Potential.DAT")[3], "      0.20************");
  // Bcap = 100000 needs more than nine characters, so only its field is starred.
  const std::string starred =
      " Bm, RB, hw, W1, Bcap =    74.182   11.585    1.966    2.631*********";
  EXPECT_EQ(file("sigma_cap.DAT").back(), starred);
  EXPECT_EQ(file("console")[2], starred);
  EXPECT_EQ(file("T.dat")[2], " **********     0     0.5000E+00");
  EXPECT_EQ(file("sigma_cap.DAT")[3], " **********     0.1000E+01");
  const std::string potential = files.conversion_diagnostic(potential_unit, "Potential.DAT");
  const std::string transmission = files.conversion_diagnostic(transmission_unit, "T.dat");
  const std::string sigma = files.conversion_diagnostic(sigma_unit, "sigma_cap.DAT");
  // The order traces the writes: two starred potential points, one T.dat record per partial wave,
  // the sigma energy record, then the console summary before the sigma summary.
  EXPECT_EQ(files.diagnostics(),
            potential + potential + transmission + transmission + sigma +
                files.conversion_diagnostic(textio::console_output_unit, "console") + sigma);
}

// The computation raises diagnostic 65 after the headers, naming the file the energies
// would have gone to.
TEST_F(ReactionRecords, EnergyGridTooLargeNamesTheTransmissionFile) {
  records::ReactionRecords writer(&console, channels);
  // One energy over the limit; the writer is driven by hand because the limit is raised by the
  // computation, not by the writer.
  writer.barrier({16, 8, 208, 82}, reported_barrier(), {}, capture::max_energy_count + 1);
  // The unit and path diagnostic 65 names: T.dat, where the energies would have gone.
  const capture::ResultSink::EnergiesFile energies = writer.energies_file();
  EXPECT_EQ(energies.unit, 11);
  EXPECT_EQ(energies.path, files.path("T.dat").string());
  close();
  // Only the headers reach T.dat and sigma_cap.DAT.
  EXPECT_EQ(file("T.dat"), (Records{transmission_header, " "}));
  EXPECT_EQ(file("sigma_cap.DAT"), (Records{reaction_record, sigma_header, " "}));
}

TEST(ReactionRecord, NamesThePartnersByTruncatedMassNumberAndSymbol) {
  struct Case {
    capture::Reaction reaction;
    const char* record;
    bool fits;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Mass numbers truncate toward zero (48.9 gives 48) and the charge picks the symbol (20.5 gives
  // Ca); charges 0 and 111 print no symbol, and a mass number outside -32768 to 32767, or NaN,
  // stars its seven-character field with a sigma_cap.DAT diagnostic.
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
    test_support::OutputFiles out;
    records::ReactionChannels channels(records::ReactionFileNames::in(out.directory().string()),
                                       out.diagnostic_fd());
    // No console: the reaction record is checked in sigma_cap.DAT only.
    records::ReactionRecords writer(nullptr, channels);
    writer.barrier(c.reaction, {}, {}, 0);
    channels.close();
    EXPECT_EQ(out.records("sigma_cap.DAT")[0], c.record);
    EXPECT_EQ(out.diagnostics(),
              c.fits ? "" : out.conversion_diagnostic(sigma_unit, "sigma_cap.DAT"));
  }
}

}  // namespace
