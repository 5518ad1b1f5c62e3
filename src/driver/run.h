#pragma once
// One run of the program: one reaction from the console through to the result report.

#include <cstdint>
#include <string>

#include "potential/barrier_parameters.h"
#include "potential/radial_scan.h"
#include "textio/input_channel.h"
#include "textio/output_channel.h"

namespace driver {

// The files of a run, by name relative to the working directory (or absolute).
struct RunFiles {
  std::string table = "WS4_Beta4.txt";
  std::string sigma = "sigma_cap.DAT";
  std::string potential = "Potential.DAT";
  std::string transmission = "T.dat";
  std::string distribution = "Bdis.dat";
};

enum class RunEnd { Complete, ShallowPocket };

// What a run found, for callers that summarise runs.
struct RunSummary {
  RunEnd end = RunEnd::Complete;
  potential::ScanResult scan;
  potential::BarrierParameters barrier;  // set when the run is complete
  std::int64_t energy_count = 0;
};

// Connects the files, loads the table, asks for the reaction and computes it. A failed
// read or write ends the run with textio::IoFailure after every channel is closed.
RunSummary run_capture(const RunFiles& files, textio::InputChannel& console_input,
                       textio::OutputChannel& console_output, int diagnostic_fd = 2);

}  // namespace driver
