/*
 * Reads back from a summary row only the leading line number and whether its third field names an
 * error.
 */
#include "batch/summary_records.h"

#include <algorithm>

#include "capture/result.h"
#include "textio/csv.h"
#include "textio/field_number.h"

namespace batch {

std::optional<int> row_line_number(std::string_view row) {
  const std::string_view field = row.substr(0, row.find(','));
  const textio::FieldNumber<int> number = textio::field_number<int>(field);
  // Lines are numbered from 1, so zero or a negative number counts as no line number.
  if (!number || number.value < 1) return std::nullopt;
  return number.value;
}

bool row_is_error(std::string_view row) {
  const std::vector<textio::CsvField> fields = textio::csv_fields(row);
  // A row with fewer than three fields counts as no error.
  return fields.size() > 2 &&
         std::ranges::none_of(capture::ends, [&](capture::End end) {
           return fields[2].text == capture::end_name(end);
         });
}

}  // namespace batch
