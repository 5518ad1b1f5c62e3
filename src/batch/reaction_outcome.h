#pragma once
// How one line of a batch ended and what its run found.

#include <optional>
#include <string>
#include <vector>

#include "capture/result.h"
#include "capture/summary_row.h"

namespace batch {

struct ReactionOutcome {
  // How the computation ended; none when a diagnostic ended the line.
  std::optional<capture::End> end = capture::End::Complete;
  int diagnostic = 0;                 // no end: the number of the diagnostic that ended the line
  std::vector<std::string> messages;  // its diagnostic lines, in the order they arose
  capture::SummaryFindings found;     // an end: what the computation found
};

}  // namespace batch
