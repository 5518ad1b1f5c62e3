#include "batch/summary_table.h"

#include <algorithm>
#include <initializer_list>

#include "capture/band.h"
#include "textio/csv.h"
#include "textio/input_channel.h"
#include "textio/shortest_number.h"

namespace batch {
namespace {

std::string end_text(const ReactionOutcome& outcome) {
  return outcome.end ? std::string(capture::end_name(*outcome.end))
                     : capture::failed_end_name(outcome.diagnostic);
}

void append_fields(std::string& row, std::initializer_list<std::string_view> fields) {
  for (const std::string_view field : fields) {
    row += ',';
    row += field;
  }
}

void append_numbers(std::string& row, std::initializer_list<double> values) {
  for (const double value : values) append_fields(row, {textio::shortest_number(value)});
}

void append_empty_fields(std::string& row, int count) {
  row.append(static_cast<std::size_t>(count), ',');
}

std::string warning_codes(const std::vector<capture::Warning>& warnings) {
  std::string codes;
  for (std::size_t i = 0; i < warnings.size(); ++i) {
    const std::string& code = warnings[i].code;
    const auto earlier = warnings.begin() + static_cast<std::ptrdiff_t>(i);
    if (std::find_if(warnings.begin(), earlier,
                     [&](const capture::Warning& w) { return w.code == code; }) != earlier) {
      continue;
    }
    if (!codes.empty()) codes += ';';
    codes += code;
  }
  return codes;
}

}  // namespace

std::string summary_header(const std::optional<capture::EnergySpec>& at, bool banded) {
  std::string header = "line,reaction,end,A1,Z1,A2,Z2";
  for (const capture::BarrierField& field : capture::barrier_fields) {
    append_fields(header, {field.name});
  }
  append_fields(header, {"energies"});
  if (at) {
    for (const double E : at->values) {
      const std::string column = capture::sigma_column_name(at->frame, E);
      append_fields(header, {column});
      if (banded) {
        append_fields(header, {column + std::string(capture::band_low_suffix),
                               column + std::string(capture::band_high_suffix)});
      }
    }
  }
  return header + ",warnings";
}

std::optional<std::string> unreadable_header(const std::optional<capture::EnergySpec>& at,
                                             bool banded) {
  // A record read back holds its characters and the CR of its end.
  const std::size_t most = textio::max_record_length - 1;
  const std::size_t length = summary_header(at, banded).size();
  if (length <= most) return std::nullopt;
  return "--at SPEC: the names of its " +
         std::string(banded ? "columns and of their band's edges" : "columns") +
         " make a summary header of " + std::to_string(length) + " bytes, more than the " +
         std::to_string(most) +
         " that --resume and --merge read back in one record: ask for fewer energies, or give "
         "them in fewer digits";
}

bool is_summary_header(std::string_view header) {
  const std::string plain = summary_header();
  const std::string_view warnings = ",warnings";
  const std::string_view before = std::string_view(plain).substr(0, plain.size() - warnings.size());
  if (!header.starts_with(before) || !header.ends_with(warnings)) return false;
  if (header.size() < plain.size()) return false;
  // Between them, none or more columns named as capture::sigma_column_name names them.
  const std::string column = capture::sigma_column_name(capture::EnergyFrame::Ecm, 0);
  const std::string_view prefix = std::string_view(column).substr(0, column.find('@') + 1);
  std::string_view at = header.substr(before.size(), header.size() - plain.size());
  while (!at.empty()) {
    if (!at.starts_with(',') || !at.substr(1).starts_with(prefix)) return false;
    const std::size_t next = at.find(',', 1);
    at = next == std::string_view::npos ? std::string_view() : at.substr(next);
  }
  return true;
}

std::string summary_row(const ReactionLine& line, std::string_view name,
                        const ReactionOutcome& outcome, std::size_t at_columns) {
  std::string row = std::to_string(line.number);
  append_fields(row, {textio::csv_field(line.reaction ? name : std::string_view(line.text)),
                      textio::csv_field(end_text(outcome))});
  if (line.reaction) {
    append_numbers(row,
                   {line.reaction->A1, line.reaction->Z1, line.reaction->A2, line.reaction->Z2});
  } else {
    append_empty_fields(row, 4);
  }
  const bool complete = outcome.end == capture::End::Complete;
  for (const capture::BarrierField& field : capture::barrier_fields) {
    if (complete || (outcome.end && field.from_scan)) {
      append_numbers(row, {outcome.barrier.*field.value});
    } else {
      append_empty_fields(row, 1);
    }
  }
  if (complete) {
    append_fields(row, {std::to_string(outcome.energy_count)});
  } else {
    append_empty_fields(row, 1);
  }
  if (complete && outcome.sigma_at.size() == at_columns) {
    for (const double sigma : outcome.sigma_at) append_numbers(row, {sigma});
  } else {
    append_empty_fields(row, static_cast<int>(at_columns));
  }
  append_fields(row, {warning_codes(outcome.warnings)});
  return row;
}

bool row_has_warnings(std::string_view row) {
  // The warnings column comes last, and its codes never need quotes.
  return !row.empty() && row.back() != ',';
}

}  // namespace batch
