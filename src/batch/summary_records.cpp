#include "batch/summary_records.h"

#include <algorithm>
#include <charconv>

#include "capture/result.h"

namespace batch {

std::optional<std::vector<std::string_view>> summary_records(std::string_view text) {
  std::vector<std::string_view> records;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') {
      quoted = !quoted;  // a doubled quote turns it off and on again
    } else if (!quoted && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      records.push_back(text.substr(start, i - start));
      start = i + 2;
      ++i;
    }
  }
  if (start != text.size()) return std::nullopt;
  return records;
}

std::vector<std::string> csv_fields(std::string_view record) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < record.size(); ++i) {
    const char c = record[i];
    if (quoted && c == '"' && i + 1 < record.size() && record[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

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
  const std::vector<std::string> fields = csv_fields(row);
  return fields.size() > 2 &&
         std::ranges::none_of(capture::ends, [&](capture::End end) {
           return fields[2] == capture::end_name(end);
         });
}

}  // namespace batch
