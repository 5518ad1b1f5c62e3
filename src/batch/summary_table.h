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

// The header: line, reaction, end, A1, Z1, A2, Z2, the names of capture::barrier_fields
// in their order, energies, then a column of cross sections for each energy of `at`
// (capture::sigma_column_name), `banded` each followed by its band's edges (the column's
// name with capture::band_low_suffix, band_high_suffix), warnings. Python's
// Scan.to_dataframe() has the same columns.
std::string summary_header(const std::optional<capture::EnergySpec>& at = std::nullopt,
                           bool banded = false);

// Why the summary of the columns of `at` (`banded`: with their band's edges) could not be
// read back by --resume and --merge, which read records of at most
// textio::max_record_length bytes: a header beyond them, its many columns of long names;
// nothing when it can. No other record comes near: a row's at most
// capture::max_specified_energies numbers of each column take under 1 MiB, and so does
// the stamp's energy lists.
std::optional<std::string> unreadable_header(const std::optional<capture::EnergySpec>& at,
                                             bool banded);

// Whether `header` is a header summary_header() writes, with any columns of --at.
bool is_summary_header(std::string_view header);

// The row of a line: its number; the reaction's directory name, or the text of a line
// that holds no reaction; the end's name (capture::end_name, or "error N"); the
// reaction; and what the run found, empty where it did not get that far: a shallow
// pocket has only what the radial scan finds, an error nothing; then the `at_columns`
// values of the columns of `at` of a complete reaction (empty fields for another); last the codes of the
// run's warnings (warning.h), each once, in the order they first came, separated by ';'.
std::string summary_row(const ReactionLine& line, std::string_view name,
                        const ReactionOutcome& outcome, std::size_t at_columns = 0);

// Whether a row summary_row wrote (now, or in an earlier batch resumed) names warnings.
bool row_has_warnings(std::string_view row);

}  // namespace batch
