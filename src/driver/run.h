#pragma once
// One run of the program: one reaction from the console through to the result report,
// in two halves that a batch of reactions shares: the nuclide data, prepared once, and
// the computation of one reaction on its own channels.

#include <cstdint>
#include <memory>

#include "driver/run_channels.h"
#include "nuclide/nuclide_grid.h"
#include "nuclide/nuclide_record.h"
#include "nuclide/reaction.h"
#include "potential/barrier_parameters.h"
#include "potential/radial_scan.h"
#include "textio/input_channel.h"
#include "textio/output_channel.h"

namespace driver {

enum class RunEnd { Complete, ShallowPocket };

// What a run found, for callers that summarise runs.
struct RunSummary {
  RunEnd end = RunEnd::Complete;
  potential::ScanResult scan;
  potential::BarrierParameters barrier;  // set when the run is complete
  std::int64_t energy_count = 0;
};

// The nuclide data of a run, filled once before the prompt. The lookups of a reaction
// start from a copy of `holder` as the load left it, since a null item of a table
// record keeps the value of the record read before it.
struct NuclideData {
  nuclide::NuclideRecord holder;
  nuclide::NuclideGrid grid;
  nuclide::NeighbourDifferenceGrid differences;
};

// Loads the table's first 10000 records, leaving it rewound, and derives the
// neighbour differences. A failed read ends the run with textio::IoFailure.
std::unique_ptr<NuclideData> prepare_nuclide_data(textio::InputChannel& table);

// The record that asks for the reaction.
void write_prompt(textio::OutputChannel& console_output);

// Everything of a run after the reaction is read: the radial scan, the shallow-pocket
// stop, the three lookups on `channels.table` (which must be at its start), the barrier
// parameters, the capture calculation (its energies on `energy_threads` threads) and the
// report; then closes the file channels. Reads `data` only, so reactions on channels of
// their own may share it.
RunSummary compute_reaction(const nuclide::Reaction& reaction, const NuclideData& data,
                            RunChannels& channels, textio::OutputChannel& console_output,
                            unsigned energy_threads);

// Connects the files, loads the table, asks for the reaction and computes it. A failed
// read or write ends the run with textio::IoFailure after every channel is closed.
RunSummary run_capture(const RunFiles& files, textio::InputChannel& console_input,
                       textio::OutputChannel& console_output, int diagnostic_fd = 2);

}  // namespace driver
