// A reaction's row in a table of many: a value for every column named, the cross sections
// and band edges of its columns as the library computes them, the same row from a
// computation's stages and from its Result.

#include "capture/summary_row.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "capture/band.h"
#include "support/program_run.h"

namespace {

// The table is parsed once, on first use, and the same object is then shared by every test in this
// file.
const capture::NuclideTable& reference_table() {
  static const capture::NuclideTable table =
      capture::NuclideTable::from_text(test_support::reference_table(), "WS4_Beta4.txt");
  return table;
}

// These columns ask for the cross section at E* = 30 and 200 MeV, each with its band; the 0.68 is
// the value that the band test below also passes as capture::band's last argument.
const capture::SummaryColumns banded{capture::parse_energy_spec("E*=30,200"), 0.68};

// The value of the column `name` of `row`.
const capture::SummaryValue& value_of(const capture::SummaryRow& row,
                                      const capture::SummaryColumns& columns,
                                      const std::string& name) {
  // The lookup is by position: a row's values follow the order of summary_column_names. If a name
  // is missing, EXPECT_NE reports it, and at() then throws on the end index, so the test fails
  // instead of reading past the values.
  const std::vector<std::string> names = capture::summary_column_names(columns);
  const auto at = std::find(names.begin(), names.end(), name);
  EXPECT_NE(at, names.end()) << name;
  return row.values.at(static_cast<std::size_t>(at - names.begin()));
}

// Four kinds of row are checked against three column sets: a complete computation, a shallow
// pocket, a failure whose reaction was read, and a failure whose text could not be read at all.
TEST(SummaryRow, NamesEveryColumnOnceAndEveryRowHasAValueForEach) {
  const capture::Result complete = capture::compute({16, 8, 208, 82}, reference_table());
  const capture::Result shallow = capture::compute({80, 34, 208, 82}, reference_table());
  for (const capture::SummaryColumns& columns :
       {capture::SummaryColumns{}, capture::SummaryColumns{capture::parse_energy_spec("35")},
        banded}) {
    const std::vector<std::string> names = capture::summary_column_names(columns);
    for (const capture::SummaryRow& row :
         {capture::summary_row("16O_208Pb", complete, columns),
          capture::summary_row("80Se_208Pb", shallow, columns),
          capture::failed_summary_row("A16Z8.5_208Pb", capture::Reaction{16, 8.5, 208, 82}, 38,
                                      columns),
          capture::failed_summary_row("16, 8, x", std::nullopt, 59, columns)}) {
      // The first value of every row, failed ones included, is the row's label as a string;
      // std::get would throw otherwise.
      EXPECT_EQ(row.values.size(), names.size()) << std::get<std::string>(row.values[0]);
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(std::count(names.begin(), names.end(), names[i]), 1) << names[i];
    }
  }
  // Two banded energies each add a cross section column plus its _low and _high columns, so 2 × 3
  // = 6 columns are added to the default set, and "warnings" stays last.
  EXPECT_EQ(capture::summary_column_names(banded).back(), "warnings");
  EXPECT_EQ(capture::summary_column_names(banded).size(),
            capture::summary_column_names().size() + 6);
}

// The expected values are worked out separately. Each E* is turned into Ecm with this run's
// barrier, the cross sections are taken at those Ecm, and the band is built from them, so the row
// must match capture::band's own output.
TEST(SummaryRow, HoldsTheCrossSectionsAtItsEnergiesWithTheBandAndItsWarnings) {
  const capture::Result result = capture::compute({16, 8, 208, 82}, reference_table());
  const capture::SummaryRow row = capture::summary_row("16O_208Pb", result, banded);
  std::vector<double> Ecm;
  for (const double Estar : {30.0, 200.0}) {
    Ecm.push_back(capture::centre_of_mass_energy(capture::EnergyFrame::Estar, Estar,
                                                 result.reaction, result.barrier));
  }
  const std::vector<capture::EnergyPoint> points = capture::cross_sections_at(result.barrier, Ecm);
  const std::vector<double> sigma{points[0].sigma, points[1].sigma};
  const capture::Band band =
      capture::band(result.reaction, Ecm, sigma, result.barrier.Bm, result.barrier.W1, 0.68);
  for (std::size_t i = 0; i < 2; ++i) {
    // A column's name is "sigma_mb@" followed by the energy as written in the spec, with frame and
    // number; the band edges add "_low" and "_high" to it.
    const std::string column = i == 0 ? "sigma_mb@E*=30" : "sigma_mb@E*=200";
    EXPECT_EQ(value_of(row, banded, column), capture::SummaryValue(sigma[i]));
    EXPECT_EQ(value_of(row, banded, column + "_low"), capture::SummaryValue(band.low[i]));
    EXPECT_EQ(value_of(row, banded, column + "_high"), capture::SummaryValue(band.high[i]));
  }
  // E* = 200 MeV lies beyond the calibration: the band's warning joins the run's.
  ASSERT_EQ(band.warnings.size(), 1u);
  // The row's warnings are the run's own warnings plus the band's single warning, which is
  // appended last. The "warnings" column holds that warning's code, not its message.
  ASSERT_EQ(row.warnings.size(), result.warnings.size() + 1);
  EXPECT_EQ(row.warnings.back().message, band.warnings[0].message);
  EXPECT_EQ(value_of(row, banded, "warnings"),
            capture::SummaryValue(std::string("band-outside-calibration")));
  EXPECT_EQ(value_of(row, banded, "energies"), capture::SummaryValue(std::int64_t{87}));
  // A2 is kept as a GivenNumber, not a plain double, so it is held exactly as the reaction gave
  // it; the failed row below keeps 208.5 the same way.
  EXPECT_EQ(value_of(row, banded, "A2"), capture::SummaryValue(capture::GivenNumber{208}));
  EXPECT_EQ(value_of(row, banded, "Bm"), capture::SummaryValue(result.barrier.Bm));
}

TEST(SummaryRow, ShallowPocketsAndFailuresLeaveWhatWasNotFoundEmpty) {
  const capture::Result shallow = capture::compute({80, 34, 208, 82}, reference_table());
  const capture::SummaryRow row = capture::summary_row("80Se_208Pb", shallow, banded);
  const capture::SummaryValue empty;
  EXPECT_EQ(value_of(row, banded, "end"), capture::SummaryValue(std::string("shallow_pocket")));
  // For each barrier field, the row holds the barrier's value (reached through the field's member
  // pointer) only if the scan finds it; a shallow pocket leaves every other field empty.
  for (const capture::BarrierField& field : capture::barrier_fields) {
    const capture::SummaryValue expected =
        field.from_scan ? capture::SummaryValue(shallow.barrier.*field.value) : empty;
    EXPECT_EQ(value_of(row, banded, std::string(field.name)), expected) << field.name;
  }
  // Energies, cross sections, band edges and warnings all stay empty for a shallow pocket, and the
  // row carries no warnings.
  for (const char* name : {"energies", "sigma_mb@E*=30", "sigma_mb@E*=200_high", "warnings"}) {
    EXPECT_EQ(value_of(row, banded, name), empty) << name;
  }
  EXPECT_TRUE(row.warnings.empty());

  const capture::SummaryRow failed =
      capture::failed_summary_row("16O_A208.5Z82", capture::Reaction{16, 8, 208.5, 82}, 59, banded);
  // A failure puts "error " and its number in the second value. The first value is the label.
  EXPECT_EQ(failed.values[1], capture::SummaryValue(std::string("error 59")));
  EXPECT_EQ(value_of(failed, banded, "A2"), capture::SummaryValue(capture::GivenNumber{208.5}));
  EXPECT_EQ(value_of(failed, banded, "B0"), empty);
  // With no reaction read and no chosen energies, even A1 stays empty.
  const capture::SummaryRow unread = capture::failed_summary_row("16, 8, x", std::nullopt, 59, {});
  EXPECT_EQ(value_of(unread, {}, "A1"), empty);
}

// Hands each stage on, renders on the computing thread as a file's records would, and
// says whether each rendering reached it with its energy.
class RenderingSink : public capture::ResultSink {
 public:
  void potential(const capture::Reaction&, std::span<const capture::PotentialPoint>,
                 const capture::Barrier&) override {}
  void shallow_pocket(const capture::Barrier&) override {}
  void barrier(const capture::Reaction&, const capture::Barrier&,
               std::span<const capture::DistributionPoint>, std::int64_t) override {}
  // The count of energy calls must stay 0, so every energy has to reach this sink through the
  // prepare_energy and prepared_energy pair instead.
  void energy(const capture::EnergyPoint&) override { ++unprepared; }
  void finished(const capture::Barrier&) override {}
  // prepare_energy is const and writes the energy's text. prepared_energy counts a point only when
  // the text it gets matches its own E, which catches a rendering handed on with the wrong point.
  void prepare_energy(const capture::EnergyPoint& point, std::string& prepared) const override {
    prepared = std::to_string(point.E);
  }
  void prepared_energy(const capture::EnergyPoint& point, const std::string& prepared) override {
    if (prepared == std::to_string(point.E)) ++prepared_energies;
  }
  void warning(const capture::Warning&) override { ++warnings; }
  // The 88 and "T.dat" are values for the SummarySink to pass on; the test checks only the path.
  EnergiesFile energies_file() const override { return {88, "T.dat"}; }

  int prepared_energies = 0;
  int unprepared = 0;
  int warnings = 0;
};

TEST(SummarySink, HandsEveryStageOnAndMakesTheRowOfTheResult) {
  for (const capture::Reaction reaction :
       {capture::Reaction{16, 8, 208, 82}, capture::Reaction{1000, 900, 208, 82}}) {
    RenderingSink next;
    // The summary sink sits in front of next, passes every stage on to it, and keeps the findings
    // needed to build a row afterwards.
    capture::SummarySink sink(&next);
    EXPECT_EQ(sink.energies_file().path, "T.dat");
    const capture::End end = capture::compute(reaction, reference_table(), sink);
    const capture::Result result = capture::compute(reaction, reference_table());
    // The second run, through compute's Result, gives the expected counts: one prepared rendering
    // per energy, no plain energy calls, and one warning call per warning.
    EXPECT_EQ(next.prepared_energies, static_cast<int>(result.energies.size()));
    EXPECT_EQ(next.unprepared, 0);
    EXPECT_EQ(next.warnings, static_cast<int>(result.warnings.size()));
    // A row built from the End and the sink's findings must match, value for value, the row built
    // from the full Result of the same reaction.
    const capture::SummaryRow from_stages = capture::summary_row("r", end, sink.findings(), banded);
    const capture::SummaryRow from_result = capture::summary_row("r", result, banded);
    EXPECT_EQ(from_stages.values, from_result.values);
    EXPECT_EQ(from_stages.warnings.size(), from_result.warnings.size());
  }
  // With no next sink, the energies file path is empty.
  EXPECT_EQ(capture::SummarySink().energies_file().path, "");
}

}  // namespace
