// The nuclide table read once: the load of its first 10000 records and the partner
// lookups give what reading the file record by record gives, failures included; a table
// with a record's values overridden is the one its edited text gives.

#include "core/table_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "capture/nuclide_table.h"
#include "textio/io_failure.h"

namespace {

using capture::detail::TableData;
using nuclide::NuclideRecord;

TableData table_of(const std::string& text) {
  return TableData(textio::InputChannel::from_text(1, "WS4_Beta4.txt", text));
}

// `count` records of a free neutron: the load skips them (Z = 0) and no lookup in
// these tests asks for them, so they fill a table up to the loaded record count.
std::string neutron_records(int count) {
  std::string records;
  for (int i = 0; i < count; ++i) records += "1 0 8.071 0 0\n";
  return records;
}

const std::string first_record = "16 8 -4.737 0.1 -0.2";
const std::string small_table = first_record +
                                "\n"
                                "208 82 -21.749 0.05 0\n"
                                "224 90 17.2 0.3 0.1\n";

// A failure's number and unit, or none when `action` succeeds.
template <class Action>
std::optional<std::pair<int, int>> failure_of(Action action) {
  try {
    action();
  } catch (const textio::IoFailure& failure) {
    return std::pair{failure.number(), failure.unit()};
  }
  return std::nullopt;
}

TEST(TableLoad, ReadsTheFirst10000RecordsBeforeAnyLookup) {
  const TableData table = table_of(first_record + "\n" + neutron_records(9998) +
                                   "208 82 -21.749 0 0\n" + "40 20 -34.846 0 0\n");
  EXPECT_EQ(table.loaded_holder().A, 208.0);  // the 10000th record is the last one loaded
  EXPECT_EQ(table.name(), "WS4_Beta4.txt");
}

TEST(TableLoad, FailsOnATableShorterThan10000RecordsOrAMalformedOneAmongThem) {
  using Failure = std::optional<std::pair<int, int>>;
  struct Case {
    std::string text;
    Failure failure;
  };
  const Case cases[] = {
      {neutron_records(9999), std::pair{24, 1}},
      {"", std::pair{24, 1}},
      {neutron_records(5000) + "48 20 Ca 0 0\n" + neutron_records(5000), std::pair{59, 1}},
      {neutron_records(5000) + "48 20 1.2.3 0 0\n" + neutron_records(5000), std::pair{64, 1}},
      // Beyond the loaded records a malformed one waits for the lookup that reaches it.
      {neutron_records(10000) + "48 20 Ca 0 0\n", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(failure_of([&] { table_of(c.text); }), c.failure) << c.text.size() << " bytes";
  }
}

TEST(FindNuclide, TakesTheFirstMatchingRecordFromTheStartOfEveryScan) {
  const TableData table = table_of(small_table + neutron_records(10000));
  NuclideRecord holder = table.loaded_holder();
  struct Case {
    double A, Z;
    std::optional<double> MassExcess;
  };
  for (const Case& c : {Case{224, 90, 17.2}, Case{16, 8, -4.737}, Case{48, 20, {}},
                        Case{208, 82, -21.749}, Case{16, 8, -4.737}, Case{208.5, 82, {}}}) {
    const auto match = table.find(c.A, c.Z, holder);
    ASSERT_EQ(match.has_value(), c.MassExcess.has_value()) << "A " << c.A;
    if (match) {
      EXPECT_EQ(match->MassExcess, *c.MassExcess);
    }
  }
}

TEST(FindNuclide, SeesRecordsBeyondTheLoadedOnesAndTakesTheFirstOfDuplicates) {
  const TableData table = table_of(neutron_records(10000) + "48 20 -44.2 0 0\n48 20 -44.9 0 0\n");
  NuclideRecord holder = table.loaded_holder();
  const auto match = table.find(48, 20, holder);
  ASSERT_TRUE(match);
  EXPECT_EQ(match->MassExcess, -44.2);
}

TEST(FindNuclide, BlankLineAtTheEndEndsAScanThatHasNotMatched) {
  for (const char* last_line : {"\n", "   \n"}) {
    SCOPED_TRACE(testing::Message() << "last line of " << std::strlen(last_line) << " bytes");
    const TableData table = table_of(small_table + neutron_records(10000) + last_line);
    NuclideRecord holder = table.loaded_holder();
    EXPECT_TRUE(table.find(224, 90, holder));  // matches before the blank line
    EXPECT_EQ(failure_of([&] { table.find(48, 20, holder); }), (std::pair{24, 1}));
  }
}

TEST(FindNuclide, MalformedRecordFailsOnlyTheScanThatReachesIt) {
  const TableData table = table_of(neutron_records(10000) + "208 82 -21.749 0 0\n48 20 Ca 0 0\n");
  NuclideRecord holder = table.loaded_holder();
  EXPECT_TRUE(table.find(208, 82, holder));
  EXPECT_EQ(failure_of([&] { table.find(48, 20, holder); }), (std::pair{59, 1}));
}

TEST(FindNuclide, NullItemsKeepThePreviousRecordsValues) {
  // The second record leaves the deformations unassigned; the first scan record of the
  // table takes its null items from whatever the holder held.
  const TableData table = table_of(first_record + "\n208,82,-21.749,,,\n" + neutron_records(9998));
  NuclideRecord holder = table.loaded_holder();
  const auto match = table.find(208, 82, holder);
  ASSERT_TRUE(match);
  EXPECT_EQ(match->BetaA, 0.1);
  EXPECT_EQ(match->BetaB, -0.2);

  const TableData leading_nulls = table_of(",,-1.5 /\n" + neutron_records(9999));
  NuclideRecord carried{48, 20, 0, 0, 0};
  const auto found = leading_nulls.find(48, 20, carried);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->MassExcess, -1.5);
}

// Records the overrides below move: 48Ca with its four neighbours two protons or two
// neutrons away, so that its neighbour difference exists, then the loaded records' filler,
// then beyond them a liquid-drop extension, a nuclide and one whose null mass excess
// takes the one before it, and a later duplicate of 50Ti that never counts.
std::vector<std::string> override_records() {
  std::vector<std::string> records = {"48 20 -44.2 0.1 0.01", "46 18 -29.7 0 0", "50 22 -48.6 0 0",
                                      "46 20 -43.1 0 0", "50 20 -39.6 0 0"};
  for (int i = 0; i < 9995; ++i) records.push_back("1 0 8.071 0 0");
  for (const char* record : {"172 49 247.5434 0 0 liquid-drop", "208 82 -21.749 0.05 -0.02",
                             "209,82,,0,0", "50 22 -40 0 0"}) {
    records.push_back(record);
  }
  return records;
}

std::string joined(const std::vector<std::string>& records) {
  std::string text;
  for (const std::string& record : records) text += record + "\n";
  return text;
}

bool same_bytes(const nuclide::NeighbourDifferenceGrid& a,
                const nuclide::NeighbourDifferenceGrid& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(TableOverride, GivesTheTableItsEditedTextWouldBe) {
  using Override = capture::NuclideTable::Override;
  struct Case {
    double A, Z;
    Override values;
    std::size_t line;    // the record of the text that the values edit
    std::string edited;  // that record as written with them
    bool moves_grid;     // whether the neighbour differences change with it
  };
  const Case cases[] = {
      {48, 20, {-44.0, {}, {}}, 0, "48 20 -44.0 0.1 0.01", true},
      {50, 22, {-48.0, 0.2, -0.1}, 2, "50 22 -48.0 0.2 -0.1", true},
      {48, 20, {{}, 0.25, {}}, 0, "48 20 -44.2 0.25 0.01", false},
      {172, 49, {240.0, {}, {}}, 10000, "172 49 240 0 0 liquid-drop", false},
      // The next record's null item takes the mass from this one, as from the text.
      {208, 82, {-20.5, 0.1, {}}, 10001, "208 82 -20.5 0.1 -0.02", false},
  };
  const std::vector<std::string> records = override_records();
  const capture::NuclideTable table = capture::NuclideTable::from_text(joined(records), "t");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edited);
    std::vector<std::string> edited = records;
    edited[c.line] = c.edited;
    const capture::NuclideTable expected = capture::NuclideTable::from_text(joined(edited), "t");
    const capture::NuclideTable moved = table.with_record(c.A, c.Z, c.values);
    EXPECT_TRUE(same_bytes(moved.data().differences(), expected.data().differences()));
    EXPECT_EQ(same_bytes(moved.data().differences(), table.data().differences()), !c.moves_grid);
    EXPECT_EQ(std::memcmp(&moved.data().loaded_holder(), &expected.data().loaded_holder(),
                          sizeof(NuclideRecord)),
              0);
    for (const auto& [A, Z] :
         {std::pair{48.0, 20.0}, {50.0, 22.0}, {172.0, 49.0}, {208.0, 82.0}, {209.0, 82.0}}) {
      const auto got = moved.record(A, Z), want = expected.record(A, Z);
      ASSERT_TRUE(got && want) << A;
      EXPECT_EQ(got->mass_excess, want->mass_excess) << A;
      EXPECT_EQ(got->beta2, want->beta2) << A;
      EXPECT_EQ(got->beta4, want->beta4) << A;
      EXPECT_EQ(got->liquid_drop, want->liquid_drop) << A;
    }
  }
}

TEST(TableOverride, LeavesTheTableItWasMadeFromAsItWas) {
  const capture::NuclideTable table =
      capture::NuclideTable::from_text(joined(override_records()), "t");
  nuclide::NeighbourDifferenceGrid before = table.data().differences();
  const capture::NuclideTable moved = table.with_record(50, 22, {-47.0, 0.3, {}});
  EXPECT_EQ(moved.record(50, 22)->mass_excess, -47.0);
  EXPECT_EQ(table.record(50, 22)->mass_excess, -48.6);
  EXPECT_EQ(table.record(50, 22)->beta2, 0.0);
  EXPECT_TRUE(same_bytes(table.data().differences(), before));
  EXPECT_EQ(moved.name(), "t");
}

TEST(TableOverride, RefusesWhatNoTableCouldHold) {
  const capture::NuclideTable table =
      capture::NuclideTable::from_text(joined(override_records()), "WS4_Beta4.txt");
  const auto refusal = [&](double A, double Z, const capture::NuclideTable::Override& values) {
    try {
      table.with_record(A, Z, values);
    } catch (const std::invalid_argument& refused) {
      return std::string(refused.what());
    }
    return std::string("(taken)");
  };
  const double infinity = std::numeric_limits<double>::infinity();
  EXPECT_EQ(refusal(49, 20, {1.0, {}, {}}), "WS4_Beta4.txt has no record of A = 49, Z = 20");
  EXPECT_EQ(refusal(48, 20, {std::nan(""), {}, {}}),
            "a nuclide table holds finite numbers only, not nan");
  EXPECT_EQ(refusal(48, 20, {{}, {}, -infinity}),
            "a nuclide table holds finite numbers only, not -inf");
  // A record that cannot be read before the match fails as the lookup would.
  const capture::NuclideTable broken =
      capture::NuclideTable::from_text(neutron_records(10000) + "48 20 Ca 0 0\n", "t");
  EXPECT_EQ(failure_of([&] { broken.with_record(48, 20, {1.0, {}, {}}); }), (std::pair{59, 1}));
  EXPECT_EQ(failure_of([&] { broken.record(48, 20); }), (std::pair{59, 1}));
}

}  // namespace
