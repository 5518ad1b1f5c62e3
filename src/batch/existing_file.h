#pragma once

#include <string>

namespace batch {

// Connecting a channel creates a missing file; a batch reports a missing input file
// instead: diagnostic 30 naming `unit` and the file. A path that cannot be checked is
// left to the channel, which reports why it cannot be opened.
void require_existing_file(const std::string& path, int unit);

}  // namespace batch
