#pragma once
// Batch mode: every reaction of a list computed in a directory of its own, on several
// threads, with one summary row per reaction.

#include <string>

#include "batch/file_selection.h"
#include "batch/reaction_job.h"
#include "batch/shard.h"
#include "records/run_files.h"

namespace batch {

struct BatchOptions {
  std::string reactions;                        // the reactions list
  std::string table{records::table_file_name};  // the nuclide table, read in place
  std::string out = ".";                        // where the reaction directories and the summary go
  unsigned jobs = 0;                            // reactions computed at once; 0: one per core
  Shard shard;                                  // the part of the list this batch computes
  bool resume = false;                          // keep what an earlier batch into `out` completed
  FileSelection files;  // the files each reaction directory keeps; none: no directories
  bool quiet = false;   // no progress line
  bool strict = false;  // a warning makes the exit status 3
  ReactionEnergies energies;  // each reaction's energies, and those of the summary's columns
};

// Reads the list, loads the table once, and computes each reaction in OUT/<name>
// (reaction_job.h), writing OUT/summary.csv (summary_table.h). The diagnostics of a line,
// then its warnings, go to `diagnostic_fd` prefixed "line N: ", in line order. Returns
// the exit status (textio/registry.h): some_lines_failed when a line did not run to
// a complete or shallow-pocket end; else, with `strict`, strict_warning when a reaction
// gave a warning; stopped_by_signal when asked to stop; else complete. A failure that
// ends the whole batch throws capture::Error: a missing or unreadable list or table, a
// failed load, another batch writing the same summary (75, summary_lock.h) or a refused
// --resume (resume_refused) end it before any reaction runs, a failed write of the
// summary at once.
int run_batch(const BatchOptions& options, int diagnostic_fd = 2);

}  // namespace batch
