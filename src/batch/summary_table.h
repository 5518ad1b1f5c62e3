#pragma once
// The rows of "summary.csv": one per reaction line of a batch, comma-separated, the
// numbers in full double precision.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "batch/reaction_list.h"
#include "batch/reaction_outcome.h"
#include "capture/summary_row.h"
#include "textio/registry.h"

namespace batch {

// Channel number of "summary.csv" (registry.h); no run uses it.
inline constexpr int summary_unit = textio::unit::summary;
inline constexpr std::string_view summary_file_name = "summary.csv";

// The header: line, then the names of capture::summary_column_names(columns). Python's
// Scan.to_dataframe() has the same columns but `line`.
std::string summary_header(const capture::SummaryColumns& columns = {});

// Why the summary of `columns` (with a band, their band's edges too) could not be read
// back by --resume and --merge, which read records of at most textio::max_record_length
// bytes: a header beyond them, its many columns of long names; nothing when it can. No
// other record comes near: a row's at most capture::max_specified_energies numbers of
// each column take under 1 MiB, and so does the stamp's energy lists.
std::optional<std::string> unreadable_header(const capture::SummaryColumns& columns);

// Whether `header` is a header summary_header() writes, with any columns of --at.
bool is_summary_header(std::string_view header);

// The row of a line (capture::summary_row.h) with the columns `columns`: named `name`,
// the reaction's directory name, or for a line that holds no reaction, its text;
// a line a diagnostic ended has the reaction alone.
capture::SummaryRow line_row(const ReactionLine& line, std::string_view name,
                             const ReactionOutcome& outcome,
                             const capture::SummaryColumns& columns);

// The record of `row` for the line numbered `line_number`: the number, then each field
// (textio::csv_field), a number in the fewest digits that read back (shortest_number),
// an empty one empty.
std::string summary_row(int line_number, const capture::SummaryRow& row);

// Whether a row summary_row wrote (now, or in an earlier batch resumed) names warnings.
bool row_has_warnings(std::string_view row);

}  // namespace batch
