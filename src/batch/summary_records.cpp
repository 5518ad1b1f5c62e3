#include "batch/summary_records.h"

#include <charconv>

#include "textio/csv.h"

namespace batch {

std::optional<int> row_line_number(std::string_view row) {
  const std::string_view field = row.substr(0, row.find(','));
  int number = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), number);
  if (field.empty() || error != std::errc() || end != field.data() + field.size() || number < 1) {
    return std::nullopt;
  }
  return number;
}

bool row_is_error(std::string_view row) {
  const std::vector<textio::CsvField> fields = textio::csv_fields(row);
  return fields.size() > 2 && fields[2].text.starts_with("error ");
}

}  // namespace batch
