#pragma once
// Runs of one reaction inside the benchmark process, on the files of a workspace:
// the whole run as the program does it, and the same run phase by phase with a
// stopwatch, the loop nest alone and the records alone.

#include <cstdint>
#include <string>
#include <vector>

#include "capture/barrier.h"
#include "capture/curve_points.h"
#include "capture/reaction.h"
#include "workspace.h"

namespace bench {

struct NamedReaction {
  std::string name;
  capture::Reaction reaction;
};

// The whole run as the program does it, the answer typed on its console input.
void whole_run(const Workspace& workspace, const capture::Reaction& reaction);

// Seconds spent in each phase of one run, in run order.
struct PhaseTimes {
  double connect = 0.0;              // opening the five files
  double table_load = 0.0;           // the table read, its first 10000 records loaded
  double radial_scan = 0.0;          // with the "Potential.DAT" records
  double lookups_and_barrier = 0.0;  // partner and compound lookups, barrier parameters
  double excitation = 0.0;           // loop nest with its records
  double report_and_close = 0.0;  // closing records, every file flushed and closed
  double total() const;
};

// The run phase by phase, the energy loop on `thread_count` threads; the barrier
// parameters it found go to `barrier`.
PhaseTimes phased_run(const Workspace& workspace, const capture::Reaction& reaction,
                      unsigned thread_count, capture::Barrier& barrier);

// The loop nest alone on the calling thread: every energy's transmissions and cross
// section, into `results` (sized once, so that a repeated call allocates nothing).
void loop_nest(const capture::Barrier& barrier,
               std::vector<capture::EnergyPoint>& results);

// The "T.dat" and "sigma_cap.DAT" records of computed energies, written into the
// workspace's files and closed.
void write_records(const Workspace& workspace, const std::vector<capture::EnergyPoint>& points);

}  // namespace bench
