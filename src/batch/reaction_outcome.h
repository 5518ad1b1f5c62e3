#pragma once
// How one line of a batch ended and what its run found.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "capture/result.h"

namespace batch {

struct ReactionOutcome {
  // How the computation ended; none when a diagnostic ended the line.
  std::optional<capture::End> end = capture::End::Complete;
  int diagnostic = 0;                 // no end: the number of the diagnostic that ended the line
  std::vector<std::string> messages;  // its diagnostic lines, in the order they arose
  capture::Barrier barrier;           // an end: what the computation found
  std::int64_t energy_count = 0;      // Complete
  std::vector<capture::Warning> warnings;  // an end
  std::vector<double> sigma_at;  // Complete: mb, at the energies of the summary's columns
};

}  // namespace batch
