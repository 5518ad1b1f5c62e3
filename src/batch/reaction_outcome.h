#pragma once
// How one line of a batch ended and what its run found.

#include <string>
#include <vector>

#include "driver/run.h"

namespace batch {

enum class Ending { Complete, ShallowPocket, Error };

struct ReactionOutcome {
  Ending ending = Ending::Complete;
  int diagnostic = 0;                 // Error: the number of the diagnostic that ended the line
  std::vector<std::string> messages;  // its diagnostic lines, in the order they arose
  driver::RunSummary summary;         // Complete and ShallowPocket
};

}  // namespace batch
