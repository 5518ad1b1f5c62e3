// Rescanning the nuclide table for the reaction partners and the compound nucleus.

#include "nuclide/partner_lookup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "nuclide/nuclide_table.h"
#include "nuclide/table_file.h"
#include "textio/io_failure.h"

namespace {

using nuclide::find_nuclide;
using nuclide::NuclideRecord;
using nuclide_test::neutron_records;
using nuclide_test::TableFile;

const std::string first_record = "16 8 -4.737 0.1 -0.2";
const std::string small_table = first_record +
                                "\n"
                                "208 82 -21.749 0.05 0\n"
                                "224 90 17.2 0.3 0.1\n";

TEST(FindNuclide, TakesTheMatchingRecordAndRewindsAfterEveryScan) {
  const TableFile file(small_table);
  textio::InputChannel table = file.open();
  NuclideRecord holder;
  struct Case {
    double A, Z;
    std::optional<double> MassExcess;
  };
  // Each scan would miss the next one's record if the table were not rewound.
  for (const Case& c : {Case{224, 90, 17.2}, Case{16, 8, -4.737}, Case{48, 20, {}},
                        Case{208, 82, -21.749}, Case{16, 8, -4.737}}) {
    const auto match = find_nuclide(table, holder, c.A, c.Z);
    ASSERT_EQ(match.has_value(), c.MassExcess.has_value()) << "A " << c.A;
    if (match) {
      EXPECT_EQ(match->MassExcess, *c.MassExcess);
    }
  }
  EXPECT_EQ(table.next_record(), first_record);
}

TEST(FindNuclide, ComparesTheKeysAsRealsExactly) {
  const TableFile file(small_table);
  textio::InputChannel table = file.open();
  NuclideRecord holder;
  EXPECT_TRUE(find_nuclide(table, holder, 208.0, 82.0));
  EXPECT_FALSE(find_nuclide(table, holder, 208.5, 82.0));
  EXPECT_FALSE(find_nuclide(table, holder, 208.0, 82.5));
  EXPECT_FALSE(find_nuclide(table, holder, 82.0, 208.0));
}

TEST(FindNuclide, SeesRecordsBeyondTheLoadedOnes) {
  const TableFile file(neutron_records(10000) + "48 20 -44.2 0 0\n");
  textio::InputChannel table = file.open();
  NuclideRecord holder;
  const auto grid = std::make_unique<nuclide::NuclideGrid>();
  nuclide::load_nuclide_table(table, holder, *grid);
  ASSERT_EQ(grid->at(20, 28), 0.0);

  const auto match = find_nuclide(table, holder, 48, 20);
  ASSERT_TRUE(match);
  EXPECT_EQ(match->MassExcess, -44.2);
}

TEST(FindNuclide, GridKeepsTheLaterDuplicateWhileTheScanTakesTheFirst) {
  const TableFile file("48 20 -44.2 0 0\n48 20 -44.9 0 0\n" + neutron_records(9998));
  textio::InputChannel table = file.open();
  NuclideRecord holder;
  const auto grid = std::make_unique<nuclide::NuclideGrid>();
  nuclide::load_nuclide_table(table, holder, *grid);

  EXPECT_EQ(grid->at(20, 28), nuclide::negative_binding_energy({48, 20, -44.9, 0, 0}));
  const auto match = find_nuclide(table, holder, 48, 20);
  ASSERT_TRUE(match);
  EXPECT_EQ(match->MassExcess, -44.2);
}

TEST(FindNuclide, EmptyTableMatchesNothing) {
  const TableFile file("");
  textio::InputChannel table = file.open();
  NuclideRecord holder{1, 2, 3, 4, 5};
  EXPECT_FALSE(find_nuclide(table, holder, 48, 20));
  EXPECT_EQ(holder.MassExcess, 3.0);
  EXPECT_TRUE(table.at_end_of_file());
}

TEST(FindNuclide, BlankLineAtTheEndEndsAScanThatHasNotMatched) {
  for (const char* last_line : {"\n", "   \n"}) {
    SCOPED_TRACE(testing::Message() << "last line of " << std::strlen(last_line) << " bytes");
    const TableFile file(small_table + last_line);
    textio::InputChannel table = file.open();
    NuclideRecord holder;

    EXPECT_TRUE(find_nuclide(table, holder, 224, 90));  // matches before the blank line
    try {
      find_nuclide(table, holder, 48, 20);
      ADD_FAILURE() << "the scan must run into the end of the file";
    } catch (const textio::IoFailure& failure) {
      EXPECT_EQ(failure.number(), 24);
      EXPECT_EQ(failure.unit(), 1);
    }
  }
}

TEST(FindNuclide, NullItemsKeepThePreviousRecordsValues) {
  const TableFile file(first_record + "\n208,82,-21.749,,,\n");
  textio::InputChannel table = file.open();
  NuclideRecord holder;
  const auto match = find_nuclide(table, holder, 208, 82);
  ASSERT_TRUE(match);
  EXPECT_EQ(match->BetaA, 0.1);
  EXPECT_EQ(match->BetaB, -0.2);
}

TEST(EffectiveDeformation, IsBetaAUnlessOneParameterIsNegative) {
  struct Case {
    double BetaA, BetaB, expected;
  };
  for (const Case& c :
       {Case{0.2, -0.1, 0.5 * std::sqrt(0.05)}, Case{-0.2, 0.0, 0.1}, Case{0.2, 0.0, 0.2},
        Case{0.0, 0.3, 0.0}, Case{0.3, 0.4, 0.3}, Case{-0.3, -0.4, 0.25}}) {
    EXPECT_DOUBLE_EQ(nuclide::effective_deformation(c.BetaA, c.BetaB), c.expected)
        << c.BetaA << ", " << c.BetaB;
  }
}

TEST(LookUpPartners, ScansForBothPartnersAndTheCompoundNucleus) {
  const TableFile file(small_table);
  textio::InputChannel table = file.open();
  NuclideRecord holder;

  const nuclide::PartnerData found = nuclide::look_up_partners(table, holder, {16, 8, 208, 82});
  EXPECT_EQ(found.MassExcess1, -4.737);
  EXPECT_DOUBLE_EQ(found.Def1, 0.5 * std::sqrt(0.05));
  EXPECT_EQ(found.MassExcess2, -21.749);
  EXPECT_EQ(found.Def2, 0.05);
  EXPECT_EQ(found.MassExcessCN, 17.2);

  // Partners and compound missing from the table give zeros.
  const nuclide::PartnerData missing = nuclide::look_up_partners(table, holder, {48, 20, 16, 8});
  EXPECT_EQ(missing.MassExcess1, 0.0);
  EXPECT_EQ(missing.Def1, 0.0);
  EXPECT_EQ(missing.MassExcess2, -4.737);
  EXPECT_EQ(missing.MassExcessCN, 0.0);
  EXPECT_EQ(table.next_record(), first_record);
}

}  // namespace
