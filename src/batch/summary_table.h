#pragma once
// The rows of "summary.csv": one per reaction line of a batch, comma-separated, the
// numbers in full double precision.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "batch/reaction_list.h"
#include "batch/reaction_outcome.h"
#include "capture/energies.h"
#include "textio/registry.h"

namespace batch {

// Channel number of "summary.csv" (registry.h); no run uses it.
inline constexpr int summary_unit = textio::unit::summary;
inline constexpr std::string_view summary_file_name = "summary.csv";

// line, reaction, end, A1, Z1, A2, Z2, B0, RB, Bm, hw, hw0, W1, Bcap, Qvalue, E*, energies,
// then a column of cross sections for each energy of `at` (capture::sigma_column_name),
// warnings
std::string summary_header(const std::optional<capture::EnergySpec>& at = std::nullopt);

// The row of a line: its number; the reaction's directory name, or the text of a line
// that holds no reaction; "complete", "shallow pocket" or "error N"; the reaction; and
// what the run found, empty where it did not get that far: a shallow pocket has only
// B0 and Bcap, an error nothing; last the codes of the run's warnings (warning.h), each
// once, in the order they first came, separated by ';'.
// Before the warnings, the `at_columns` cross sections of a complete reaction (empty
// fields for another).
std::string summary_row(const ReactionLine& line, std::string_view name,
                        const ReactionOutcome& outcome, std::size_t at_columns = 0);

// Whether a row summary_row wrote (now, or in an earlier batch resumed) names warnings.
bool row_has_warnings(std::string_view row);

}  // namespace batch
