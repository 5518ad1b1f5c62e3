#pragma once
// One reaction of a batch, computed in a directory of its own.

#include <filesystem>
#include <optional>

#include "batch/file_selection.h"
#include "batch/reaction_outcome.h"
#include "capture/energies.h"
#include "capture/nuclide_table.h"
#include "capture/reaction.h"

namespace batch {

// The energies of a batch's reactions: `grid` in place of the default grid (--energies),
// and `at`, those of the summary's columns of cross sections (--at, capture::SummaryColumns),
// computed beside the grid without changing it.
struct ReactionEnergies {
  std::optional<capture::EnergySpec> grid;
  std::optional<capture::EnergySpec> at;
  // The level of the band whose edges follow each cross section at the energies `at`.
  std::optional<double> band;
};

// Computes `reaction` in `directory` (created when missing) as a run of the program in
// that directory would, answering the prompt with it: its output files, and
// "console.out" holding the console output, byte for byte; then, when it ended without a
// failure, the run record (capture::run_record_name), whichever files are kept.
// Only the files in `files` are kept: the records of the others go to /dev/null, which
// their diagnostics name; with none kept the directory is not made. The directory is
// locked for the reaction as a console run locks its own; then files of those names left
// by an earlier batch are replaced by rename (those kept) or removed (the others), so the
// directory ends as a run in an empty one leaves it, and no link there is followed. A
// directory in use by another run, or a link in the directory's place (30), is left as
// it is, and the reaction ends with that diagnostic. The energies are computed on the
// calling thread alone: a batch runs its reactions side by side. A failure ends this
// reaction only, as an Error outcome; the diagnostics it raised on the way are in the
// outcome rather than on the standard error stream. An outcome with an end holds what the
// computation found for its summary row.
ReactionOutcome run_reaction(const capture::Reaction& reaction, const capture::NuclideTable& table,
                             const FileSelection& files, const std::filesystem::path& directory,
                             const ReactionEnergies& energies = {});

}  // namespace batch
