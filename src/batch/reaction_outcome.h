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
  // Complete: the summary's columns at its energies, mb: each cross section, with a band
  // followed by the band's low and high edges.
  std::vector<double> sigma_at;
};

}  // namespace batch
