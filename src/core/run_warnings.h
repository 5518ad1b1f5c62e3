#pragma once
// The warnings of a computation, gathered stage by stage as it runs.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "capture/result.h"
#include "core/output_files.h"

namespace capture::detail {

// For each partner lookup of a reaction: whether it found its nuclide in the table, or
// whether the record it found is a liquid-drop extension.
struct LookupsFound {
  bool first = true;
  bool second = true;
  bool compound = true;
};

class RunWarnings {
 public:
  // Checks the reaction's own numbers; `name_files`: whether a warning names the file its
  // values are written to.
  RunWarnings(const Reaction& reaction, bool name_files);

  // The radial scan: whether it found a barrier and a pocket, and its points.
  void scan(bool barrier_found, bool pocket_found, std::span<const PotentialPoint> points);
  void lookups(const LookupsFound& found, const std::string& table_name);
  // The lookups whose record is a liquid-drop extension of the table.
  void liquid_drop_masses(const LookupsFound& extension, const std::string& table_name);
  void energy_grid(double E0, std::int64_t count);
  void distribution(std::span<const DistributionPoint> points);
  void energy(const EnergyPoint& point);

  // Every warning of a run that ended with `end` and `barrier`, in the order of the
  // stages they concern, non-finite values last.
  std::vector<Warning> warnings(End end, const Barrier& barrier) const;

 private:
  // " (sigma_cap.DAT, T.dat)": the files, in that order, when the warnings name them.
  std::string written_to(std::initializer_list<FileId> files) const;

  Reaction reaction_;
  bool name_files_;
  std::vector<Warning> reaction_warnings_;  // the numbers, then the lookups
  bool barrier_found_ = true;
  bool pocket_found_ = true;
  std::int64_t potential_points_ = 0;
  std::int64_t non_finite_potential_ = 0;
  double first_energy_ = 0.0;
  std::int64_t energy_count_ = 0;
  std::int64_t distribution_points_ = 0;
  std::int64_t non_finite_distribution_ = 0;
  std::int64_t energies_ = 0;
  std::int64_t non_finite_energies_ = 0;
  double first_non_finite_E_ = 0.0;
};

}  // namespace capture::detail
