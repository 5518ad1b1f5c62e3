#pragma once
// The warnings of a computation, gathered stage by stage as it runs.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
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

// What the energies of a computation, or cross sections computed at chosen energies,
// give to warn about: the one rule for both (capture::chosen_energy_warnings).
class EnergyWarnings {
 public:
  void energy(const EnergyPoint& point);
  // energy-not-positive when an energy lay at or below 0, the lowest of them named after
  // `lowest_is` ("the energy grid starts at E = ").
  void not_positive(std::vector<Warning>& out, std::string_view lowest_is) const;
  // non-finite when a cross section or a transmission was not finite, naming how many and
  // the first; `of_what` follows "energies" (" of the computed excitation function"), and
  // `where`, when not empty, names where they stand (" (sigma_cap.DAT, T.dat)").
  void non_finite(std::vector<Warning>& out, std::string_view of_what,
                  std::string_view where) const;
  std::int64_t count() const { return energies_; }

 private:
  std::int64_t energies_ = 0;
  std::int64_t non_finite_ = 0;
  double first_non_finite_E_ = 0.0;
  bool not_positive_ = false;
  double lowest_ = 0.0;  // of the energies at or below 0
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
  std::int64_t distribution_points_ = 0;
  std::int64_t non_finite_distribution_ = 0;
  EnergyWarnings energies_;
};

}  // namespace capture::detail
