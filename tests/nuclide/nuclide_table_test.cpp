// Filling the nuclide grid from table records and deriving the neighbour differences.

#include "nuclide/nuclide_table.h"

#include <gtest/gtest.h>

#include <array>
#include <iomanip>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

using nuclide::NeighbourDifferenceGrid;
using nuclide::NuclideGrid;
using nuclide::NuclideRecord;

// Minus the binding energy as the load must store it: the neutron mass excess
// 0.008665 u, the neutron's less the hydrogen atom's 0.00084 u and 931.4943 MeV per u,
// each the single-precision literal widened to double.
double stored_value(double A, double Z, double MassExcess) {
  const double p = 0.008665000088512897 * A;
  const double q = 0.0008399999933317304 * Z;
  return MassExcess - 931.4943237304688 * (p - q);
}

struct Entry {
  int z;
  int n;
  double value;
  bool operator==(const Entry&) const = default;
};

void PrintTo(const Entry& e, std::ostream* os) {
  *os << "(z " << e.z << ", n " << e.n << ": " << e.value << ")";
}

// Every non-empty entry, N outer and Z inner.
std::vector<Entry> filled_entries(const nuclide::ProtonNeutronGrid& grid) {
  std::vector<Entry> entries;
  for (int n = 1; n <= nuclide::max_neutron_number; ++n) {
    for (int z = 1; z <= nuclide::max_proton_number; ++z) {
      if (grid.at(z, n) != 0.0) entries.push_back({z, n, grid.at(z, n)});
    }
  }
  return entries;
}

// The grid between two guard bands: a record stored outside the grid lands in a band,
// or, with a proton number above 130, on another entry of the grid.
struct GuardedGrid {
  std::array<double, 1024> before{};
  NuclideGrid grid;
  std::array<double, 1024> after{};
};

bool untouched(const std::array<double, 1024>& band) {
  for (double x : band) {
    if (x != 0.0) return false;
  }
  return true;
}

TEST(NuclideGrid, StoresAcceptedRecordsAtTheTruncatedProtonAndNeutronNumbers) {
  struct Case {
    double A, Z, MassExcess;
    std::optional<std::pair<int, int>> stored_at;  // (z, n); none when skipped
  };
  const std::vector<Case> cases{
      {1, 0, 8.071, {}},                    // free neutron
      {1, 1, 7.289, {}},                    // A = Z: no neutrons
      {3, 0.99, 14.9, {}},                  // Z below 1
      {2, 1, 13.136, {{1, 1}}},             // A - Z of exactly 1 passes
      {48, 20.7, -44.2, {{20, 27}}},        // N from A - Z = 27.3, not from 48 - 20
      {260.9, 130.5, 120.3, {{130, 130}}},  // the grid's last proton number
      {430, 130, 300.5, {{130, 300}}},      // the grid's last entry
      {136, 131, 80, {}},                   // Z beyond the grid
      {431, 131, 300, {}},                  // Z beyond the grid, N at its end
      {302, 1, 250, {}},                    // N beyond the grid
      {431, 130, 300, {}},                  // N beyond the grid, Z at its end
      {1e300, 50, 0, {}},                   // huge N
      {1e300, 1e200, 0, {}},                // huge Z and N
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::setprecision(17) << c.A << ' ' << c.Z);
    const auto guarded = std::make_unique<GuardedGrid>();

    nuclide::add_to_grid({c.A, c.Z, c.MassExcess, 0, 0}, guarded->grid);

    std::vector<Entry> expected;
    if (c.stored_at) {
      const auto [z, n] = *c.stored_at;
      expected.push_back({z, n, stored_value(c.A, c.Z, c.MassExcess)});
    }
    EXPECT_EQ(filled_entries(guarded->grid), expected);
    EXPECT_TRUE(untouched(guarded->before));
    EXPECT_TRUE(untouched(guarded->after));
  }
}

TEST(NuclideGrid, StoredValueIsMinusTheBindingEnergy) {
  const std::vector<NuclideRecord> records{{208, 82, -21.749, 0, 0},
                                           {16, 8, -4.737, 0, 0},
                                           {48, 20.7, -44.2, 0, 0},
                                           {1, 0, 8.071, 0, 0}};
  for (const NuclideRecord& r : records) {
    EXPECT_EQ(nuclide::negative_binding_energy(r), stored_value(r.A, r.Z, r.MassExcess))
        << "A " << r.A << ", Z " << r.Z;
  }
  // Sanity of the scale: lead-208 is bound by about 1636 MeV.
  EXPECT_NEAR(nuclide::negative_binding_energy(records[0]), -1636.4, 0.1);
}

class NeighbourDifferences : public testing::Test {
 protected:
  void build() { nuclide::build_neighbour_differences(*grid, *differences); }

  // A quadratic filling: every difference with all four neighbours present is -32.
  void fill_quadratic() {
    for (int n = 1; n <= nuclide::max_neutron_number; ++n) {
      for (int z = 1; z <= nuclide::max_proton_number; ++z) {
        grid->at(z, n) = -(z * z + 3.0 * n * n) - 1.0;
      }
    }
  }

  std::unique_ptr<NuclideGrid> grid = std::make_unique<NuclideGrid>();
  std::unique_ptr<NeighbourDifferenceGrid> differences =
      std::make_unique<NeighbourDifferenceGrid>();
};

TEST_F(NeighbourDifferences, EmptyGridGivesAllZeros) {
  build();
  EXPECT_TRUE(filled_entries(*differences).empty());
}

TEST_F(NeighbourDifferences, SumsTheFourNeighboursInOrderLessFourTimesTheCentre) {
  struct Case {
    double below_z, above_z, below_n, above_n, centre;
  };
  const std::vector<Case> cases{
      {-1630.2, -1641.9, -1622.8, -1650.4, -1636.4},
      // Only the stated order, ((below_z + above_z) + below_n) + above_n, gives -1 here.
      {1e16, 1.0, -1e16, 1.0, 0.5},
  };
  constexpr int z = 82, n = 126;
  for (const Case& c : cases) {
    grid->at(z - 2, n) = c.below_z;
    grid->at(z + 2, n) = c.above_z;
    grid->at(z, n - 2) = c.below_n;
    grid->at(z, n + 2) = c.above_n;
    grid->at(z, n) = c.centre;
    build();
    EXPECT_EQ(differences->at(z, n),
              ((c.below_z + c.above_z) + c.below_n) + c.above_n - 4.0 * c.centre);
  }
  EXPECT_EQ(differences->at(z, n), -1.0);
}

TEST_F(NeighbourDifferences, FilledGridGivesZeroOnlyWhereANeighbourLiesOutside) {
  fill_quadratic();
  build();
  for (int n = 1; n <= nuclide::max_neutron_number; ++n) {
    for (int z = 1; z <= nuclide::max_proton_number; ++z) {
      const bool computed = z >= 8 && n >= 8 && z <= 128 && n <= 298;
      ASSERT_EQ(differences->at(z, n), computed ? -32.0 : 0.0) << "z " << z << ", n " << n;
    }
  }
}

TEST_F(NeighbourDifferences, MissingNeighbourGivesZeroAndEmptyCentreThePlainSum) {
  fill_quadratic();
  constexpr int z = 60, n = 100;
  grid->at(z, n) = 0.0;
  build();
  for (const auto& [neighbour_z, neighbour_n] :
       {std::pair{z - 2, n}, std::pair{z + 2, n}, std::pair{z, n - 2}, std::pair{z, n + 2}}) {
    EXPECT_EQ(differences->at(neighbour_z, neighbour_n), 0.0);
  }
  EXPECT_EQ(differences->at(z, n),
            ((grid->at(z - 2, n) + grid->at(z + 2, n)) + grid->at(z, n - 2)) + grid->at(z, n + 2));
  EXPECT_EQ(differences->at(z + 1, n), -32.0);  // its neighbours are all present
  EXPECT_EQ(differences->at(z - 2, n - 2), -32.0);
}

}  // namespace
