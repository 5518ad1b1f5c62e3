/*
 * Builds the header and the rows of a summary, checks that a header can be read back in one
 * record, and recognizes a header with any --at columns. Each row value is turned into its field
 * text by field_text.
 */
#include "batch/summary_table.h"

#include <type_traits>
#include <variant>

#include "textio/csv.h"
#include "textio/input_channel.h"
#include "textio/shortest_number.h"

namespace batch {
namespace {

std::string field_text(const capture::SummaryValue& value) {
  // Empty values give an empty field and integers their decimal digits. Doubles and given numbers
  // take the fewest digits that read back, and any other alternative goes through csv_field, which
  // quotes it as CSV needs.
  return std::visit(
      [](const auto& v) -> std::string {
        using Value = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<Value, std::monostate>) {
          return {};
        } else if constexpr (std::is_same_v<Value, double>) {
          return textio::shortest_number(v);
        } else if constexpr (std::is_same_v<Value, std::int64_t>) {
          return std::to_string(v);
        } else if constexpr (std::is_same_v<Value, capture::GivenNumber>) {
          return textio::shortest_number(v.value);
        } else {
          return textio::csv_field(v);
        }
      },
      value);
}

}  // namespace

std::string summary_header(const capture::SummaryColumns& columns) {
  std::string header = "line";
  for (const std::string& name : capture::summary_column_names(columns)) {
    header += ',';
    header += name;
  }
  return header;
}

std::optional<std::string> unreadable_header(const capture::SummaryColumns& columns) {
  // A record read back holds its characters and the CR of its end.
  const std::size_t most = textio::max_record_length - 1;
  const std::size_t length = summary_header(columns).size();
  if (length <= most) return std::nullopt;
  return "--at SPEC: the names of its " +
         std::string(columns.band ? "columns and of their band's edges" : "columns") +
         " make a summary header of " + std::to_string(length) + " bytes, more than the " +
         std::to_string(most) +
         " that --resume and --merge read back in one record: ask for fewer energies, or give "
         "them in fewer digits";
}

bool is_summary_header(std::string_view header) {
  const std::string plain = summary_header();
  const std::string_view warnings = ",warnings";
  // `before` is the plain header without its last column; every recognized header shares it and
  // ends with ",warnings", with the --at columns in between.
  const std::string_view before = std::string_view(plain).substr(0, plain.size() - warnings.size());
  if (!header.starts_with(before) || !header.ends_with(warnings)) return false;
  // This also keeps the start and the end from overlapping, and keeps the length used for `at`
  // below from wrapping around.
  if (header.size() < plain.size()) return false;
  // Between them, none or more columns named as capture::sigma_column_name names them.
  const std::string column = capture::sigma_column_name(capture::EnergyFrame::Ecm, 0);
  const std::string_view prefix = std::string_view(column).substr(0, column.find('@') + 1);
  // The span between the plain columns and ",warnings", empty for a plain header.
  std::string_view at = header.substr(before.size(), header.size() - plain.size());
  while (!at.empty()) {
    // Each column must begin with a comma and the part of a sigma column name up to and including
    // its '@'.
    if (!at.starts_with(',') || !at.substr(1).starts_with(prefix)) return false;
    const std::size_t next = at.find(',', 1);
    at = next == std::string_view::npos ? std::string_view() : at.substr(next);
  }
  return true;
}

capture::SummaryRow line_row(const ReactionLine& line, std::string_view name,
                             const ReactionOutcome& outcome,
                             const capture::SummaryColumns& columns) {
  // A line with no end failed. A line that holds a reaction is named by `name`, and one that holds
  // none by its text.
  if (!outcome.end) {
    return capture::failed_summary_row(line.reaction ? name : std::string_view(line.text),
                                       line.reaction, outcome.diagnostic, columns);
  }
  return capture::summary_row(name, *outcome.end, outcome.found, columns);
}

std::string summary_row(int line_number, const capture::SummaryRow& row) {
  std::string record = std::to_string(line_number);
  for (const capture::SummaryValue& value : row.values) {
    record += ',';
    record += field_text(value);
  }
  return record;
}

bool row_has_warnings(std::string_view row) {
  // The warnings column comes last, and its codes never need quotes.
  return !row.empty() && row.back() != ',';
}

}  // namespace batch
