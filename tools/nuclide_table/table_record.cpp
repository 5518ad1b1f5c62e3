/*
 * Formats each record in the fixed widths capture reads, with the liquid-drop mark after the five
 * numbers when the record carries it.
 */
#include "nuclide_table/table_record.h"

#include <cstdio>
#include <ostream>

namespace nuclide_table {

std::string format_record(const Record& record) {
  char line[128];
  std::snprintf(line, sizeof line, "%4d%5d%13.4f%9.4f%9.4f", record.a, record.z, record.mass_excess,
                record.beta_a, record.beta_b);
  std::string text = line;
  if (record.liquid_drop_extension) text += "  liquid-drop";
  return text;
}

void write_table(std::ostream& out, const std::vector<Record>& records) {
  // Each record ends with LF alone.
  for (const Record& record : records) out << format_record(record) << '\n';
}

}  // namespace nuclide_table
