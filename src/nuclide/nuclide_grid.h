#pragma once
// Grids over proton number Z = 1..130 and neutron number N = 1..300, Z the fast
// index. An entry of 0.0 means the table holds no such nuclide.

#include <array>
#include <cstddef>

namespace nuclide {

inline constexpr int max_proton_number = 130;
inline constexpr int max_neutron_number = 300;

class ProtonNeutronGrid {
 public:
  static bool contains(int z, int n) {
    return z >= 1 && z <= max_proton_number && n >= 1 && n <= max_neutron_number;
  }
  // Precondition: contains(z, n).
  double at(int z, int n) const { return values_[index(z, n)]; }
  double& at(int z, int n) { return values_[index(z, n)]; }
  // The entry at (z, n), or 0.0 outside the grid.
  double value_or_zero(int z, int n) const { return contains(z, n) ? at(z, n) : 0.0; }

 private:
  static std::size_t index(int z, int n) {
    return static_cast<std::size_t>(n - 1) * max_proton_number + static_cast<std::size_t>(z - 1);
  }
  std::array<double, std::size_t{max_proton_number} * max_neutron_number> values_{};
};

// Minus the binding energy (MeV) of each nuclide of the table's first 10000 records.
struct NuclideGrid : ProtonNeutronGrid {};

// Per nuclide: the sum of the four entries two protons or two neutrons away, less
// four times its own entry; 0.0 where a neighbour is missing.
struct NeighbourDifferenceGrid : ProtonNeutronGrid {};

}  // namespace nuclide
