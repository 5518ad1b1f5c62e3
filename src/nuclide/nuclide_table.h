#pragma once
// Loading the nuclide table into the grid, and the neighbour differences derived from it.

#include "nuclide/nuclide_grid.h"
#include "nuclide/nuclide_record.h"
#include "textio/input_channel.h"

namespace nuclide {

inline constexpr int loaded_record_count = 10000;

// Reads exactly the first 10000 records into `grid` (minus the binding energy at the
// truncated Z and A - Z), then rewinds the table. Records with Z < 1 or A - Z < 1 are
// skipped, and so are those beyond the grid (Z above 130 or A - Z above 300). A later
// record replaces an earlier one for the same nuclide.
void load_nuclide_table(textio::InputChannel& table, NuclideRecord& holder, NuclideGrid& grid);

// Minus the binding energy (MeV) of a record: its mass excess less that of its free
// nucleons.
double negative_binding_energy(const NuclideRecord& record);

void build_neighbour_differences(const NuclideGrid& grid, NeighbourDifferenceGrid& differences);

}  // namespace nuclide
