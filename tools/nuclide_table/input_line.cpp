/*
 * Turns a field's FieldError into an InputError on this line by adding the error's offset to the
 * field's starting column. It also records each (A, Z) with the line it came on, so that a repeat
 * is refused.
 */
#include "nuclide_table/input_line.h"

namespace nuclide_table {

InputError InputLine::error(std::size_t column, const std::string& message) const {
  return InputError(file_name_, number_, column, message, text_);
}

int InputLine::integer(std::string_view field, std::size_t column, std::string_view name) const {
  try {
    return parse_integer(field);
  } catch (const FieldError& e) {
    throw error(column + e.offset, std::string(name) + ": " + e.message);
  }
}

TableUnits InputLine::scaled_decimal(std::string_view field, std::size_t column, int exponent,
                                     std::string_view name) const {
  try {
    return parse_scaled_decimal(field, exponent);
  } catch (const FieldError& e) {
    throw error(column + e.offset, std::string(name) + ": " + e.message);
  }
}

void NuclideLines::add(int a, int z, const InputLine& line, std::size_t column) {
  // emplace leaves an existing entry untouched, so for a repeated (A, Z) `earlier` still names the
  // first line that listed it.
  const auto [earlier, first] = line_of_.emplace(std::pair(a, z), line.number());
  if (!first) {
    throw line.error(column, "A = " + std::to_string(a) + ", Z = " + std::to_string(z) +
                                 " is already on line " + std::to_string(earlier->second));
  }
}

}  // namespace nuclide_table
