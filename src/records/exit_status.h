#pragma once
// Every exit status of the capture program.

#include "textio/diagnostic.h"

namespace records {

enum ExitStatus : int {
  // A complete run, or one stopped by a shallow pocket; a batch whose lines all ran so.
  complete = 0,
  // Batch mode: some line held no reaction or ended with a diagnostic.
  some_lines_failed = 1,
  // An invalid command line.
  invalid_command_line = 2,
  // With --strict: the run, or a reaction of the batch, completed but gave a warning.
  strict_warning = 3,
  // --merge: the shard summaries do not make one whole batch; nothing is written.
  shards_do_not_fit = 4,
  // --resume: the earlier files in the directory belong to another batch.
  resume_refused = 5,
};

// A run that a severe diagnostic ended exits with the diagnostic's number.
constexpr int exit_status(textio::Diagnostic diagnostic) { return static_cast<int>(diagnostic); }

// A batch stopped by signal S: 128 + S, as a shell reports a process that signal ended
// (130 for SIGINT, 143 for SIGTERM).
constexpr int stopped_by_signal(int signal_number) { return 128 + signal_number; }

}  // namespace records
