#pragma once
// SIGINT and SIGTERM as a request to stop a batch cleanly rather than at once.

namespace batch {

// While one lives, the first SIGINT or SIGTERM is recorded for the batch to poll
// instead of ending the process; a second one ends it as usual, for a user who will
// not wait. The earlier handlers come back when it goes. One at a time.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that asked to stop, or 0; safe on any thread.
  static int received();
};

}  // namespace batch
