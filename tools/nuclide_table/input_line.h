#pragma once
// One line of an input file, as its readers see it: the numbers in its fields, and
// the InputErrors that point into it.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "nuclide_table/input_error.h"
#include "nuclide_table/text_fields.h"

namespace nuclide_table {

class InputLine {
 public:
  // number counts from 1. The line keeps references to both strings.
  InputLine(const std::string& file_name, std::size_t number, std::string_view text)
      : file_name_(file_name), number_(number), text_(text) {}

  std::size_t number() const { return number_; }
  std::string_view text() const { return text_; }

  InputError error(std::size_t column, const std::string& message) const;

  // The number in `field`, which starts at `column` of the line; a FieldError becomes an
  // InputError at its character, the message led by the field's `name`.
  int integer(std::string_view field, std::size_t column, std::string_view name) const;
  TableUnits scaled_decimal(std::string_view field, std::size_t column, int exponent,
                            std::string_view name) const;

 private:
  const std::string& file_name_;
  std::size_t number_;
  std::string_view text_;
};

// Refuses a nuclide that an input file lists a second time.
class NuclideLines {
 public:
  // Throws an InputError at `column` of `line` if (a, z) came on an earlier line.
  void add(int a, int z, const InputLine& line, std::size_t column);

 private:
  std::map<std::pair<int, int>, std::size_t> line_of_;  // (A, Z) -> line number
};

}  // namespace nuclide_table
