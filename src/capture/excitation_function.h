#pragma once
// The capture calculation of a run: reaction record, file headers, the loop over
// energies and partial waves, and the records of "T.dat", "sigma_cap.DAT" and "Bdis.dat".

#include <cstdint>

#include "capture/transmission.h"
#include "nuclide/reaction.h"
#include "potential/barrier_parameters.h"
#include "textio/output_channel.h"

namespace capture {

struct CaptureChannels {
  textio::OutputChannel& console;
  textio::OutputChannel& sigma_file;
  textio::OutputChannel& transmission_file;
  textio::OutputChannel& distribution_file;
};

// The reaction named by its truncated mass numbers and element symbols.
void write_reaction_record(textio::OutputChannel& channel, const nuclide::Reaction& reaction);

// The "T.dat" records and the "sigma_cap.DAT" record of one energy.
void write_energy_records(const CaptureChannels& channels, const EnergyResult& result);

// The threads the energy loop uses unless told otherwise: one per core.
unsigned default_thread_count();

// Writes everything of the capture calculation up to the report; returns the number
// of energies computed. The energies are independent: `thread_count` threads compute
// them (1: the calling thread alone), and the records are written in energy order,
// byte for byte the same for any thread count.
std::int64_t compute_excitation_function(const nuclide::Reaction& reaction,
                                         const potential::BarrierParameters& barrier,
                                         const CaptureChannels& channels,
                                         unsigned thread_count = default_thread_count());

}  // namespace capture
