/*
 * Parses and writes comma-separated text with double-quote quoting. csv_fields splits one record.
 * csv_records splits CR LF text into records, honouring quotes. csv_table builds a header and rows
 * from LF-ended lines through csv_fields, and csv_field quotes a value for writing.
 */
#include "textio/csv.h"

#include <algorithm>
#include <utility>

namespace textio {

std::vector<CsvField> csv_fields(std::string_view record) {
  // There is always at least one field: an empty record gives one empty field at column 1.
  std::vector<CsvField> fields(1, CsvField{{}, 1});
  bool quoted = false;
  for (std::size_t i = 0; i < record.size(); ++i) {
    const char c = record[i];
    // Inside quotes a doubled quote stands for one and both are consumed; any other quote toggles
    // quoting.
    if (quoted && c == '"' && i + 1 < record.size() && record[i + 1] == '"') {
      fields.back().text += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
      // A field that opens with a quote starts behind it.
      if (quoted && fields.back().text.empty() && fields.back().column == i + 1) ++fields.back().column;
    } else if (!quoted && c == ',') {
      fields.push_back({{}, i + 2});
    } else {
      fields.back().text += c;
    }
  }
  return fields;
}

std::optional<std::vector<std::string_view>> csv_records(std::string_view text) {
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
  // Bytes after the last CR LF, or an unclosed quote that swallows the final end, leave start
  // short of the text's size; an empty text gives no records.
  if (start != text.size()) return std::nullopt;
  return records;
}

namespace {

CsvTable no_table(std::size_t line, std::string why) {
  CsvTable fault;
  fault.fault_line = line;
  fault.fault = std::move(why);
  return fault;
}

}  // namespace

CsvTable csv_table(std::string_view text) {
  if (text.empty()) return no_table(1, "no header");
  // A text cut short, by a write that did not finish, ends inside a line.
  if (text.back() != '\n') {
    return no_table(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1,
                    "the last line has no line end: the file is cut short");
  }
  CsvTable table;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    ++table.lines;
    std::vector<std::string> fields;
    for (CsvField& field : csv_fields(text.substr(start, end - start))) {
      fields.push_back(std::move(field.text));
    }
    if (table.lines == 1) {
      table.header = std::move(fields);
    } else if (fields.size() != table.header.size()) {
      return no_table(table.lines, "a row of " + std::to_string(fields.size()) +
                                       " fields under a header of " +
                                       std::to_string(table.header.size()));
    } else {
      table.rows.push_back({table.lines, std::move(fields)});
    }
    start = end + 1;
  }
  return table;
}

std::string csv_field(std::string_view text) {
  const bool needs_quotes = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                            (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!needs_quotes) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

}  // namespace textio
