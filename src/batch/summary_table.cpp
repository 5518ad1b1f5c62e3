#include "batch/summary_table.h"

#include <algorithm>
#include <initializer_list>

#include "textio/csv.h"
#include "textio/shortest_number.h"

namespace batch {
namespace {

constexpr int result_columns = 10;  // B0 to energies

std::string ending_text(const ReactionOutcome& outcome) {
  switch (outcome.ending) {
    case Ending::Complete:
      return "complete";
    case Ending::ShallowPocket:
      return "shallow pocket";
    case Ending::Error:
      return "error " + std::to_string(outcome.diagnostic);
  }
  return {};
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

std::string summary_header(const std::optional<capture::EnergySpec>& at) {
  std::string header = "line,reaction,end,A1,Z1,A2,Z2,B0,RB,Bm,hw,hw0,W1,Bcap,Qvalue,E*,energies";
  if (at) {
    for (const double E : at->values) append_fields(header, {capture::sigma_column_name(at->frame, E)});
  }
  return header + ",warnings";
}

std::string summary_row(const ReactionLine& line, std::string_view name,
                        const ReactionOutcome& outcome, std::size_t at_columns) {
  std::string row = std::to_string(line.number);
  append_fields(row, {textio::csv_field(line.reaction ? name : std::string_view(line.text)),
                      textio::csv_field(ending_text(outcome))});
  if (line.reaction) {
    append_numbers(row,
                   {line.reaction->A1, line.reaction->Z1, line.reaction->A2, line.reaction->Z2});
  } else {
    append_empty_fields(row, 4);
  }
  const capture::Barrier& b = outcome.barrier;
  switch (outcome.ending) {
    case Ending::Complete:
      append_numbers(row, {b.B0, b.RB, b.Bm, b.hw, b.hw0, b.W1, b.Bcap, b.Qvalue, b.Estar});
      append_fields(row, {std::to_string(outcome.energy_count)});
      break;
    case Ending::ShallowPocket:
      append_numbers(row, {b.B0});
      append_empty_fields(row, 5);  // RB to W1
      append_numbers(row, {b.Bcap});
      append_empty_fields(row, 3);  // Qvalue, E*, energies
      break;
    case Ending::Error:
      append_empty_fields(row, result_columns);
      break;
  }
  if (outcome.ending == Ending::Complete && outcome.sigma_at.size() == at_columns) {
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
