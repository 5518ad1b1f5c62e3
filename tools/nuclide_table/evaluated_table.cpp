/*
 * Merges the evaluated masses and the model deformations into one table ordered by A and then Z,
 * then appends liquid-drop records for nuclides away from that region. For each (A, Z) in either
 * input, the mass file's value is used unless it is absent, '*', or an estimate under
 * measured_only; otherwise the model's mass is used. With neither value the nuclide is counted in
 * without_mass and left out.
 */
#include "nuclide_table/evaluated_table.h"

#include <map>
#include <optional>
#include <set>
#include <utility>

#include "nuclide_table/liquid_drop_table.h"

namespace nuclide_table {
namespace {

// The table prints 4 decimals: the inputs' values are whole numbers of 1e-4.
constexpr double table_units_per_one = 10000.0;

// For example, -47370 becomes -4.737.
double from_table_units(TableUnits value) {
  return static_cast<double>(value) / table_units_per_one;
}

struct Sources {
  // These point into the caller's vectors, which must outlive the Region built from them.
  const EvaluatedMass* mass = nullptr;
  const ModelNuclide* model = nullptr;
};

// Both inputs by (A, Z), which orders the records.
using Region = std::map<std::pair<int, int>, Sources>;

Region evaluated_region(const std::vector<EvaluatedMass>& masses,
                        const std::vector<ModelNuclide>& model) {
  Region region;
  for (const EvaluatedMass& m : masses) region[{m.a, m.z}].mass = &m;
  for (const ModelNuclide& m : model) region[{m.a, m.z}].model = &m;
  return region;
}

// True when (A, Z) or one of its four neighbours two steps away is in the region.
bool touches_region(const Region& region, int a, int z) {
  // The neighbours are A±2 at the same Z, and A±2 with Z±2 at the same N. For (56,26) they are
  // (54,24), (58,28), (54,26) and (58,26).
  const std::pair<int, int> around[] = {
      {a, z}, {a - 2, z - 2}, {a + 2, z + 2}, {a - 2, z}, {a + 2, z}};
  for (const auto& key : around) {
    if (region.contains(key)) return true;
  }
  return false;
}

}  // namespace

EvaluatedTable make_evaluated_table(const std::vector<EvaluatedMass>& masses,
                                    const std::vector<ModelNuclide>& model, bool measured_only) {
  const Region region = evaluated_region(masses, model);
  EvaluatedTable table;
  for (const auto& [key, sources] : region) {
    const EvaluatedMass* m = sources.mass;
    // An estimated mass counts under measured_only only when it is not an estimate; a '*' record
    // never counts and falls back to the model's mass.
    const bool mass_file_counts =
        m != nullptr && m->mass_excess && !(measured_only && m->estimated);
    const std::optional<TableUnits> mass_excess = mass_file_counts ? m->mass_excess
                                                  : sources.model  ? sources.model->mass_excess
                                                                   : std::nullopt;
    if (!mass_excess) {
      ++table.without_mass;
      continue;
    }
    // Each written record is counted once, either as taken from the mass file or as taken from the
    // model.
    ++(mass_file_counts ? table.from_mass_file : table.from_model);
    Record record{key.first, key.second, from_table_units(*mass_excess)};
    // Without a model entry, beta_a and beta_b keep the defaults set by Record.
    if (sources.model) {
      record.beta_a = from_table_units(sources.model->beta2);
      record.beta_b = from_table_units(sources.model->beta4);
    }
    table.records.push_back(record);
  }
  // Counted before the liquid-drop records are appended, so the first `evaluated` entries of
  // records are exactly the region's.
  table.evaluated = table.records.size();

  // Each record is taken by value, so marking it as an extension leaves the liquid-drop table
  // unchanged; records that touch the region are dropped.
  for (Record record : make_liquid_drop_table()) {
    if (touches_region(region, record.a, record.z)) continue;
    record.liquid_drop_extension = true;
    table.records.push_back(record);
  }
  return table;
}

}  // namespace nuclide_table
