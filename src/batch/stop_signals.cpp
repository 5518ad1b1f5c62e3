/*
 * Installs one handler for SIGINT and SIGTERM that only stores the signal's number in a lock-free
 * atomic, which received() reads back. The constructor saves the earlier actions so that the
 * destructor can put them back.
 */
#include "batch/stop_signals.h"

#include <atomic>
#include <csignal>

namespace batch {
namespace {

std::atomic<int> received_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

struct sigaction earlier_interrupt, earlier_terminate;

extern "C" void record_signal(int signal_number) {
  received_signal.store(signal_number);
}

}  // namespace

StopSignals::StopSignals() {
  // Cleared first, so that a signal recorded under an earlier instance does not read as a new
  // request.
  received_signal.store(0);
  struct sigaction action {};
  action.sa_handler = &record_signal;
  sigemptyset(&action.sa_mask);
  // The handler is reset as it runs: the second signal has its default effect.
  action.sa_flags = static_cast<int>(SA_RESETHAND | SA_RESTART);
  sigaction(SIGINT, &action, &earlier_interrupt);
  sigaction(SIGTERM, &action, &earlier_terminate);
}

StopSignals::~StopSignals() {
  sigaction(SIGINT, &earlier_interrupt, nullptr);
  sigaction(SIGTERM, &earlier_terminate, nullptr);
}

int StopSignals::received() {
  return received_signal.load();
}

}  // namespace batch
