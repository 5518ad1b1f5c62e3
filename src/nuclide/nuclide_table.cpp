#include "nuclide/nuclide_table.h"

#include "constants/physical_constants.h"

namespace nuclide {
namespace {

// Neutron mass excess, and the neutron's less the hydrogen atom's, in atomic mass units.
constexpr double neutron_mass_excess_u = static_cast<double>(0.008665f);
constexpr double neutron_less_hydrogen_u = static_cast<double>(0.00084f);

// Only nuclides at least this far inside the grid have all four neighbours in it.
constexpr int first_difference_index = 8;

}  // namespace

double negative_binding_energy(const NuclideRecord& record) {
  const double p = neutron_mass_excess_u * record.A;
  const double q = neutron_less_hydrogen_u * record.Z;
  const double x = constants::mass_unit_in_binding_energy * (p - q);
  return record.MassExcess - x;
}

void add_to_grid(const NuclideRecord& record, NuclideGrid& grid) {
  const double value = negative_binding_energy(record);
  const double Z = record.Z;
  const double N = record.A - record.Z;
  if (Z < 1.0 || N < 1.0) return;
  // Beyond the grid (or not a number): nothing to store.
  if (!(Z < max_proton_number + 1.0) || !(N < max_neutron_number + 1.0)) return;
  grid.at(static_cast<int>(Z), static_cast<int>(N)) = value;
}

void build_neighbour_differences(const NuclideGrid& grid, NeighbourDifferenceGrid& differences) {
  for (int n = first_difference_index; n <= max_neutron_number; ++n) {
    for (int z = first_difference_index; z <= max_proton_number; ++z) {
      const double below_z = grid.value_or_zero(z - 2, n);
      const double above_z = grid.value_or_zero(z + 2, n);
      const double below_n = grid.value_or_zero(z, n - 2);
      const double above_n = grid.value_or_zero(z, n + 2);
      if (below_z == 0.0 || above_z == 0.0 || below_n == 0.0 || above_n == 0.0) {
        differences.at(z, n) = 0.0;
        continue;
      }
      differences.at(z, n) = ((below_z + above_z) + below_n) + above_n - 4.0 * grid.at(z, n);
    }
  }
}

}  // namespace nuclide
