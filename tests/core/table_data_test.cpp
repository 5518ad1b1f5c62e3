// The nuclide table read once: the load of its first 10000 records and the partner
// lookups give what reading the file record by record gives, failures included.

#include "core/table_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "capture/nuclide_table.h"
#include "support/test_files.h"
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

TEST(TableText, IsTheFilesBytesEachRecordBoundedAsTheTablesAre) {
  const test_support::TemporaryDirectory directory;
  const std::string text = small_table + "48 20 -44.2 0 0\r\n";
  test_support::write_file(directory / "table.txt", text);
  EXPECT_EQ(capture::NuclideTable::read_text((directory / "table.txt").string()), text);
  // An endless record stops at the record limit; a missing file is an open failure.
  EXPECT_EQ(failure_of([] { capture::NuclideTable::read_text("/dev/zero"); }),
            (std::pair{66, 1}));
  EXPECT_EQ(failure_of([&] {
              capture::NuclideTable::read_text((directory / "missing.txt").string());
            }),
            (std::pair{30, 1}));
}

}  // namespace
