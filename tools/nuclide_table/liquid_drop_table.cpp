#include "nuclide_table/liquid_drop_table.h"

#include <algorithm>

#include "nuclide_table/liquid_drop.h"

namespace nuclide_table {
namespace {

// Far beyond any drip line of the formula: the asymmetry term alone makes S_n
// strongly negative long before N reaches this, for every Z <= highest_z.
constexpr int neutron_search_limit = 600;

}  // namespace

bool separation_energies_above_floor(int a, int z) {
  return liquid_drop::neutron_separation_energy(a, z) > separation_energy_floor &&
         liquid_drop::proton_separation_energy(a, z) > separation_energy_floor;
}

std::vector<Record> make_liquid_drop_table() {
  std::vector<Record> nuclides;
  for (int z = 1; z <= highest_z; ++z) {
    int lightest = 0;
    int heaviest = 0;
    for (int n = 1; n <= neutron_search_limit; ++n) {
      if (!separation_energies_above_floor(z + n, z)) continue;
      if (lightest == 0) lightest = n;
      heaviest = n;
    }
    if (lightest == 0) continue;
    for (int n = lightest; n <= heaviest; ++n) {
      nuclides.push_back({z + n, z, liquid_drop::mass_excess(z + n, z)});
    }
  }
  std::sort(nuclides.begin(), nuclides.end(),
            [](const Record& l, const Record& r) { return l.a != r.a ? l.a < r.a : l.z < r.z; });

  std::vector<Record> table;
  table.reserve(nuclides.size() + 2);
  table.push_back({1, 0, liquid_drop::mass_excess(1, 0)});
  table.push_back({1, 1, liquid_drop::mass_excess(1, 1)});
  table.insert(table.end(), nuclides.begin(), nuclides.end());
  return table;
}

}  // namespace nuclide_table
