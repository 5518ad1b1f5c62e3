#pragma once
// A batch that will not run as asked, because running would mix two batches: the shard
// summaries that --merge finds do not make one batch, or the earlier files that --resume
// finds belong to another. It is no diagnostic: its message says why, and the program
// exits with the refusal's own status (registry.h).

#include <stdexcept>
#include <string>

#include "textio/registry.h"

namespace batch {

class Refusal : public std::runtime_error {
 public:
  Refusal(textio::ExitStatus status, const std::string& message)
      : std::runtime_error(message), status_(status) {}
  textio::ExitStatus status() const { return status_; }

 private:
  textio::ExitStatus status_;
};

}  // namespace batch
