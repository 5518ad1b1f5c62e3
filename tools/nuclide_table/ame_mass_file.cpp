/*
 * Reads the AME 2020 mass file into EvaluatedMass records. read_ame_mass_file walks the header,
 * testing each "format" line against the known record layout, until a line that starts with the
 * column ruler. It then looks for the unit line. Every non-blank line after the unit line goes
 * through record, which slices fixed columns with field, checks the carriage control and that N-Z,
 * N, Z and A agree, and leaves the value and its estimate mark to mass_excess. NuclideLines
 * refuses a second record with the same A and Z.
 */
#include "nuclide_table/ame_mass_file.h"

#include <cstddef>
#include <string>

#include "nuclide_table/input_error.h"
#include "nuclide_table/input_line.h"
#include "textio/excerpt.h"

namespace nuclide_table {
namespace {

// Columns of a field, counted from 1 as in the file's description.
struct Columns {
  // Both bounds are 1-based and inclusive.
  std::size_t first;
  std::size_t last;
  const char* name;
};

constexpr Columns carriage_control_columns{1, 1, "carriage control"};
constexpr Columns neutron_excess_columns{2, 4, "N-Z"};
constexpr Columns neutron_columns{5, 9, "N"};
constexpr Columns proton_columns{10, 14, "Z"};
constexpr Columns mass_number_columns{15, 19, "A"};
constexpr Columns mass_excess_columns{29, 42, "mass excess"};

constexpr std::string_view column_ruler = "....+....1";
constexpr std::string_view unit_line = "(keV)";
constexpr std::string_view record_layout =
    "a1,i3,i5,i5,i5,1x,a3,a4,1x,f14.6,f12.6,f13.5,1x,f10.5,1x,a2,f13.5,f11.5,1x,i3,1x,f13.6,"
    "f12.6";
// keV to the table's 1e-4 MeV: one decimal place of keV.
constexpr int kev_to_table_units = 1;

// The text of a field; the line may end inside it, but not before it.
std::string_view field(const InputLine& line, const Columns& c) {
  // A line that stops inside a field is allowed, because substr then returns the shorter tail; for
  // example, a 35-character line gives columns 29-35 as the mass excess. Only a line ending before
  // the field's first column is an error, and that error points one past the line's end.
  if (line.text().size() < c.first) {
    throw line.error(line.text().size() + 1, std::string("the line ends before the ") + c.name +
                                                 " (columns " + std::to_string(c.first) + "-" +
                                                 std::to_string(c.last) + ")");
  }
  // Converts 1-based inclusive columns to an offset and a length: 29-42 becomes substr(28, 14).
  return line.text().substr(c.first - 1, c.last - c.first + 1);
}

int integer(const InputLine& line, const Columns& c) {
  return line.integer(field(line, c), c.first, c.name);
}

EvaluatedMass mass_excess(const InputLine& line, int a, int z) {
  const std::string_view raw = field(line, mass_excess_columns);
  // A lone '*' (blanks allowed) gives a record with no mass excess that is not marked estimated.
  if (trim_blanks(raw).text == "*") return {a, z, std::nullopt, false};
  std::string text(raw);
  const std::size_t estimate_mark = text.find('#');
  const bool estimated = estimate_mark != std::string::npos;
  // '#' takes the decimal point's place: "-4737#00" is parsed as "-4737.00" with estimated true. A
  // '#' together with a '.' is refused, and 29 plus the '#' index gives its 1-based column.
  if (estimated) {
    if (text.find('.') != std::string::npos) {
      throw line.error(mass_excess_columns.first + estimate_mark,
                       "mass excess: '#' stands in place of the decimal point, not beside one");
    }
    text[estimate_mark] = '.';
  }
  // The value is scaled by 10^1 keV, so "-4737.00217" keV becomes -47370, which is -4.7370 MeV in
  // the table's 1e-4 units.
  return {a, z, line.scaled_decimal(text, mass_excess_columns.first, kev_to_table_units, mass_excess_columns.name),
          estimated};
}

EvaluatedMass record(const InputLine& line) {
  const std::string_view control = field(line, carriage_control_columns);
  // The field spans column 1 alone, so it is a one-character view compared with the three allowed
  // characters.
  if (control != " " && control != "0" && control != "1") {
    throw line.error(
        1, "column 1 holds " + textio::quoted_excerpt(control) +
                  ", not a carriage control (blank, 0 or 1)");
  }
  const int neutron_excess = integer(line, neutron_excess_columns);
  const int n = integer(line, neutron_columns);
  const int z = integer(line, proton_columns);
  const int a = integer(line, mass_number_columns);
  if (n < 0) throw line.error(neutron_columns.first, "negative N");
  if (z < 0) throw line.error(proton_columns.first, "negative Z");
  // The check a < 1 also refuses N = Z = 0, which would otherwise satisfy A = N + Z.
  if (a != n + z || a < 1) {
    throw line.error(mass_number_columns.first,
                     "A = " + std::to_string(a) + " but N + Z = " + std::to_string(n + z));
  }
  if (neutron_excess != n - z) {
    throw line.error(neutron_excess_columns.first, "N-Z = " + std::to_string(neutron_excess) + " but N = " +
                                               std::to_string(n) + " and Z = " + std::to_string(z));
  }
  return mass_excess(line, a, z);
}

// A header line "format : LAYOUT" must name the layout this reader knows.
void check_layout(const InputLine& line) {
  // Lines that do not start with "format" after leading blanks are ignored, and so are "format"
  // lines without a colon.
  if (!trim_blanks(line.text()).text.starts_with("format")) return;
  const std::size_t colon = line.text().find(':');
  if (colon == std::string_view::npos) return;
  const TrimmedField after = trim_blanks(line.text().substr(colon + 1));
  // Only the first blank-delimited word after the colon must match, so text after it is allowed.
  const std::string_view layout = after.text.substr(0, after.text.find(' '));
  if (layout != record_layout) {
    // The error column is the 0-based colon index, plus 1 to make it 1-based, plus 1 to step past
    // the colon, plus the blanks trimmed before the layout word.
    throw line.error(colon + 2 + after.offset,
                     "the file's layout is not the AME 2020 layout this reader knows (" +
                         std::string(record_layout) + ")");
  }
}

}  // namespace

std::vector<EvaluatedMass> read_ame_mass_file(std::string_view text, const std::string& file_name) {
  const std::vector<std::string_view> lines = split_lines(text);
  std::size_t index = 0;
  // Every line before the ruler is a header line and is checked for a format declaration; the
  // ruler must begin its own line.
  for (; index < lines.size() && !lines[index].starts_with(column_ruler); ++index) {
    check_layout(InputLine(file_name, index + 1, lines[index]));
  }
  if (index == lines.size()) {
    throw InputError(file_name, 1, 1,
                     "no column ruler (\"" + std::string(column_ruler) +
                         "\") ends the header: not a mass file in the AME 2020 layout",
                     lines.empty() ? std::string_view() : lines[0]);
  }
  const std::size_t ruler = index;
  while (index < lines.size() && lines[index].find(unit_line) == std::string_view::npos) ++index;
  if (index == lines.size()) {
    throw InputError(file_name, ruler + 1, 1,
                     "no unit line (\"" + std::string(unit_line) +
                         "\") after the column ruler: not a mass file in the AME 2020 layout",
                     lines[ruler]);
  }

  std::vector<EvaluatedMass> masses;
  NuclideLines listed;
  // The pre-increment skips the unit line, so records start on the line after it.
  for (++index; index < lines.size(); ++index) {
    if (trim_blanks(lines[index]).text.empty()) continue;
    const InputLine line(file_name, index + 1, lines[index]);
    const EvaluatedMass mass = record(line);
    // A repeated A and Z is refused here, and the error points at the A column.
    listed.add(mass.a, mass.z, line, mass_number_columns.first);
    masses.push_back(mass);
  }
  return masses;
}

}  // namespace nuclide_table
