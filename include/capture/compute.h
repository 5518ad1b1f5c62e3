#pragma once
// Computing one reaction: the radial scan, the barrier parameters and the excitation
// function, with the numbers of the console program to the last bit.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "capture/energies.h"
#include "capture/nuclide_table.h"
#include "capture/reaction.h"
#include "capture/result.h"

namespace capture {

struct ComputeOptions {
  // ComputeOptions{threads} keeps the default grid, as it did before energies could be
  // chosen.
  ComputeOptions(unsigned thread_count = 0, std::optional<EnergySpec> chosen = std::nullopt)
      : threads(thread_count), energies(std::move(chosen)) {}

  // Threads computing the energies of the excitation function; 0 means one per core,
  // the others started only once the run proves long enough to gain from them.
  // The results do not depend on it.
  unsigned threads = 0;
  // The energies of the excitation function, in any frame (energies.h); none: the default
  // grid, from a few widths below Bm up to 1.15 Bm + 20 MeV in steps of 0.5 MeV. The
  // values at an energy do not depend on the energies beside it.
  std::optional<EnergySpec> energies;
  // Whether a warning about values that are not finite names the file they are written
  // to ("(sigma_cap.DAT, T.dat)"), as for a console run and write_files; false for a
  // caller that writes none (capture --compare), whose warnings name the values alone.
  bool warnings_name_files = true;
};

// Receives a computation as it goes, in this order: `potential` once; then either
// `shallow_pocket`, or `barrier`, `energy` for each energy in increasing order and
// `finished`; last `warning` for each warning of the run (warning.h), if any. Every call
// comes on the thread that called compute. An exception thrown by a call ends the
// computation and leaves compute; a computation that fails gives no warnings.
class ResultSink {
 public:
  virtual ~ResultSink() = default;
  // The radial scan: its points, and `barrier` with B0, RB0, Vpocket and Bcap.
  virtual void potential(const Reaction& reaction, std::span<const PotentialPoint> points,
                         const Barrier& barrier) = 0;
  virtual void shallow_pocket(const Barrier& barrier) = 0;
  // Every barrier parameter, the barrier distribution, and the number of energies to come.
  virtual void barrier(const Reaction& reaction, const Barrier& barrier,
                       std::span<const DistributionPoint> distribution,
                       std::int64_t energy_count) = 0;
  virtual void energy(const EnergyPoint& point) = 0;
  virtual void finished(const Barrier& barrier) = 0;

  // For a sink with much to do per energy, such as rendering its records: called for
  // each energy on the thread that computed it, for several energies at once, before the
  // energy is handed over in order to prepared_energy with what this left in `prepared`.
  // By default nothing is prepared, and prepared_energy hands the energy to energy.
  virtual void prepare_energy(const EnergyPoint& point, std::string& prepared) const;
  virtual void prepared_energy(const EnergyPoint& point, const std::string& prepared);
  // Last, after `finished` or `shallow_pocket`: the warnings of the run in the order of the
  // stages they concern (warning.h). A sink that has no use for them need not listen.
  virtual void warning(const Warning&) {}

  // The file the energies are written to, which the diagnostic of an energy grid too
  // large (65) names by its channel number and path. A sink that writes no file keeps
  // the default, an empty path, and the diagnostic names the number of energies instead.
  struct EnergiesFile {
    int unit = 0;
    std::string path;
  };
  virtual EnergiesFile energies_file() const { return {}; }
};

// Hands `result` to `sink` stage by stage, as its computation did.
void replay(const Result& result, ResultSink& sink);

// The most energies a computation takes on: a span of 25 GeV. Real reactions need a few
// thousand at most (238U + 238U: 2894), the heaviest pairs of the nuclide grid about
// 18000. Only absurd input (a huge proton number, a non-finite width) asks for more, a
// run of hours and gigabytes: the computation fails with diagnostic 65 instead, before
// its first energy.
inline constexpr std::int64_t max_energy_count = 50000;

// Computes `reaction` with the nuclide data of `table`, handing each stage to `sink`.
// Returns how it ended. Fails with capture::Error: a table record the partner lookup
// reaches that cannot be read (the diagnostic a console run gives), or an energy grid of
// more than max_energy_count energies (65), after `barrier`: "capture: severe (65):
// energy grid too large, 60001 energies", or naming the sink's energies_file.
End compute(const Reaction& reaction, const NuclideTable& table, ResultSink& sink,
            const ComputeOptions& options = {});

// The same, collected into a Result.
Result compute(const Reaction& reaction, const NuclideTable& table,
               const ComputeOptions& options = {});

}  // namespace capture
