#pragma once
// The closing records of a run: the barrier summary on the console and in
// "sigma_cap.DAT", the compound summary on the console.

#include "potential/barrier_parameters.h"
#include "textio/output_channel.h"

namespace capture {

// Excitation energy of the compound nucleus at the barrier, B0 + Qvalue (MeV).
double excitation_energy(const potential::BarrierParameters& barrier);

void write_result_report(textio::OutputChannel& console, textio::OutputChannel& sigma_file,
                         const potential::BarrierParameters& barrier);

}  // namespace capture
