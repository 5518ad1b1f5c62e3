#pragma once
// The evaluated nuclide table: every nuclide of a mass evaluation and of a model table
// of deformations (and masses), then liquid-drop model extensions.
//
// Evaluated records, one for each nuclide of either input, by increasing A and, for
// equal A, increasing Z (so the neutron and hydrogen-1 come first when the mass file
// has them):
//   mass excess  the mass file's value, measured or estimated ('#'); with
//                measured_only, measured values only. Otherwise the model's mass.
//                A nuclide with neither is left out.
//   BetaA, BetaB the model's beta2 and beta4; 0 for a nuclide the model lacks.
//
// Model extensions, after all evaluated records and in the same order: the nuclides
// of the liquid-drop table (liquid_drop_table.h) that are in neither input and none of
// whose four neighbours two protons or two neutrons away, (Z+-2, N) and (Z, N+-2), is
// in either input. capture's neighbour differences combine exactly those four
// neighbours, so no liquid-drop mass enters the difference of an evaluated nuclide.
// They come last because capture loads only the first records of the table into its
// grid, and the evaluated nuclides must all be there; they exist so that the table
// has the number of records capture needs and a lookup beyond the evaluated region
// still finds a mass.

#include <cstddef>
#include <vector>

#include "nuclide_table/ame_mass_file.h"
#include "nuclide_table/deformation_csv.h"
#include "nuclide_table/table_record.h"

namespace nuclide_table {

struct EvaluatedTable {
  std::vector<Record> records;
  std::size_t evaluated = 0;       // records[0, evaluated) come from the inputs
  std::size_t from_mass_file = 0;  // evaluated records with the mass file's mass
  std::size_t from_model = 0;      // evaluated records with the model's mass
  std::size_t without_mass = 0;    // nuclides of the inputs left out
};

EvaluatedTable make_evaluated_table(const std::vector<EvaluatedMass>& masses,
                                    const std::vector<ModelNuclide>& model, bool measured_only);

}  // namespace nuclide_table
