/*
 * Reads a CSV of model deformations into ModelNuclide records. read_header takes the first line,
 * requires the five leading column names, and notes where a mass_excess_MeV column sits. Each
 * later non-blank line goes through read_nuclide, which demands the header's field count, checks
 * Z, N and A, and scales beta2, beta4 and the optional mass to 1e-4 units. NuclideLines refuses a
 * repeat of an A and Z.
 */
#include "nuclide_table/deformation_csv.h"

#include <array>
#include <cstddef>
#include <string>

#include "nuclide_table/input_error.h"
#include "nuclide_table/input_line.h"
#include "textio/csv.h"
#include "textio/excerpt.h"

namespace nuclide_table {
namespace {

constexpr std::array<std::string_view, 5> leading_columns = {"Z", "N", "A", "beta2", "beta4"};
// MeV and deformation parameters to the table's 1e-4 units.
constexpr int to_table_units = 4;

using Field = textio::CsvField;
using textio::csv_fields;

// The header's number of columns and the index of the mass column, if any.
struct Header {
  // This is the header's full field count, and every record line must have exactly this many
  // fields.
  std::size_t columns;
  std::optional<std::size_t> mass_column;
};

Header read_header(const InputLine& line) {
  const std::vector<Field> names = csv_fields(line.text());
  Header header{names.size(), std::nullopt};
  for (std::size_t i = 0; i < leading_columns.size(); ++i) {
    // A header with fewer names than the leading five is refused one past the line's end.
    if (i == names.size()) {
      throw line.error(line.text().size() + 1, "the header ends before column '" +
                                                   std::string(leading_columns[i]) +
                                                   "' (it must begin Z,N,A,beta2,beta4)");
    }
    const TrimmedField name = trim_blanks(names[i].text);
    if (name.text != leading_columns[i]) {
      // The error points at the name's first non-blank character: the field's column plus the
      // blanks that were trimmed.
      throw line.error(names[i].column + name.offset,
                       "column " + textio::quoted_excerpt(name.text) + " where '" +
                           std::string(leading_columns[i]) +
                           "' belongs (the header must begin Z,N,A,beta2,beta4)");
    }
  }
  for (std::size_t i = leading_columns.size(); i < names.size(); ++i) {
    // Only columns after the leading five are searched; if the mass name appears twice, the loop
    // keeps the last index.
    if (trim_blanks(names[i].text).text == model_mass_column) header.mass_column = i;
  }
  return header;
}

// Exponent 4 turns "0.236" into 2360, which the table prints as 0.2360.
TableUnits decimal(const InputLine& line, const Field& field, std::string_view name) {
  return line.scaled_decimal(field.text, field.column, to_table_units, name);
}

ModelNuclide read_nuclide(const InputLine& line, const Header& header) {
  const std::vector<Field> fields = csv_fields(line.text());
  // Too few fields are refused one past the line's end; too many are refused one column before the
  // first extra field starts.
  if (fields.size() < header.columns) {
    throw line.error(line.text().size() + 1, "the line has " + std::to_string(fields.size()) +
                                                 " fields, the header " +
                                                 std::to_string(header.columns));
  }
  if (fields.size() > header.columns) {
    throw line.error(
        fields[header.columns].column - 1,
        "the line has more fields than the header's " + std::to_string(header.columns));
  }
  const int z = line.integer(fields[0].text, fields[0].column, "Z");
  const int n = line.integer(fields[1].text, fields[1].column, "N");
  const int a = line.integer(fields[2].text, fields[2].column, "A");
  if (z < 0) throw line.error(fields[0].column, "negative Z");
  if (n < 0) throw line.error(fields[1].column, "negative N");
  // The check a < 1 refuses Z = N = 0.
  if (a != z + n || a < 1) {
    throw line.error(fields[2].column,
                     "A = " + std::to_string(a) + " but Z + N = " + std::to_string(z + n));
  }
  // beta2 and beta4 are parsed on every line, while the mass stays empty until a mass column
  // supplies one.
  ModelNuclide nuclide{a, z, decimal(line, fields[3], "beta2"), decimal(line, fields[4], "beta4"),
                       std::nullopt};
  if (header.mass_column) {
    const Field& mass = fields[*header.mass_column];
    // A blank mass field leaves mass_excess empty, so this nuclide contributes no model mass.
    if (!trim_blanks(mass.text).text.empty()) {
      nuclide.mass_excess = decimal(line, mass, model_mass_column);
    }
  }
  return nuclide;
}

}  // namespace

std::vector<ModelNuclide> read_deformation_csv(std::string_view text,
                                               const std::string& file_name) {
  const std::vector<std::string_view> lines = split_lines(text);
  // split_lines returns no lines for empty text, so there is no header line to read.
  if (lines.empty()) {
    throw InputError(file_name, 1, 1, "empty file: the header Z,N,A,beta2,beta4 is missing", "");
  }
  const Header header = read_header(InputLine(file_name, 1, lines[0]));

  std::vector<ModelNuclide> nuclides;
  NuclideLines listed;
  for (std::size_t index = 1; index < lines.size(); ++index) {
    // Skipped blank lines still count toward line numbers, because each line's number is taken
    // from its index.
    if (trim_blanks(lines[index]).text.empty()) continue;
    const InputLine line(file_name, index + 1, lines[index]);
    const ModelNuclide nuclide = read_nuclide(line, header);
    // A repeated A and Z is reported at column 1.
    listed.add(nuclide.a, nuclide.z, line, 1);
    nuclides.push_back(nuclide);
  }
  return nuclides;
}

}  // namespace nuclide_table
