// capture: capture cross sections of heavy-ion reactions, one reaction per run.

#include <csignal>

#include "driver/run.h"
#include "textio/io_failure.h"

int main() {
  // A closed standard output is a failed write, reported as such, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  auto console_input = textio::InputChannel::console();
  auto console_output = textio::OutputChannel::console();
  try {
    driver::run_capture(driver::RunFiles{}, console_input, console_output);
    console_output.close();
  } catch (const textio::IoFailure& failure) {
    textio::write_diagnostic(2, failure.what());
    return failure.number();
  }
  return 0;
}
