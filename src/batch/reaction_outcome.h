#pragma once
// How one line of a batch ended and what its run found.

#include <cstdint>
#include <string>
#include <vector>

#include "capture/result.h"

namespace batch {

enum class Ending { Complete, ShallowPocket, Error };

struct ReactionOutcome {
  Ending ending = Ending::Complete;
  int diagnostic = 0;                 // Error: the number of the diagnostic that ended the line
  std::vector<std::string> messages;  // its diagnostic lines, in the order they arose
  capture::Barrier barrier;           // Complete; ShallowPocket: what the scan found
  std::int64_t energy_count = 0;      // Complete
  std::vector<capture::Warning> warnings;  // Complete; ShallowPocket
  std::vector<double> sigma_at;  // Complete: mb, at the energies of the summary's columns
};

}  // namespace batch
