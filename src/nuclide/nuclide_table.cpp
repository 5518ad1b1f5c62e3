#include "nuclide/nuclide_table.h"

namespace nuclide {
namespace {

// Neutron mass excess, and the neutron's less the hydrogen atom's, in atomic mass units.
constexpr double neutron_mass_excess_u = static_cast<double>(0.008665f);
constexpr double neutron_less_hydrogen_u = static_cast<double>(0.00084f);
// Energy of one atomic mass unit, MeV.
constexpr double atomic_mass_unit_MeV = static_cast<double>(931.4943f);

// Only nuclides at least this far inside the grid have all four neighbours in it.
constexpr int first_difference_index = 8;

}  // namespace

double negative_binding_energy(const NuclideRecord& record) {
  const double p = neutron_mass_excess_u * record.A;
  const double q = neutron_less_hydrogen_u * record.Z;
  const double x = atomic_mass_unit_MeV * (p - q);
  return record.MassExcess - x;
}

void load_nuclide_table(textio::InputChannel& table, NuclideRecord& holder, NuclideGrid& grid) {
  for (int count = 0; count < loaded_record_count; ++count) {
    read_nuclide_record(table, holder);
    const double value = negative_binding_energy(holder);
    const double Z = holder.Z;
    const double N = holder.A - holder.Z;
    if (Z < 1.0 || N < 1.0) continue;
    // Beyond the grid (or not a number): nothing to store.
    if (!(Z < max_proton_number + 1.0) || !(N < max_neutron_number + 1.0)) continue;
    grid.at(static_cast<int>(Z), static_cast<int>(N)) = value;
  }
  table.rewind();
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
