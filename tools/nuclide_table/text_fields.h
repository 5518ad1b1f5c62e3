#pragma once
// Numbers in the fields of the input files, read exactly: a decimal number is rounded
// in decimal, never through a binary floating-point value, so that the table prints
// the digits the data set holds.

#include <cstddef>
#include <string_view>
#include <vector>

namespace nuclide_table {

// A quantity in units of 1e-4, the last digit the table prints (MeV for masses).
using TableUnits = long long;

struct TrimmedField {
  std::string_view text;  // without the blanks (spaces, tabs) around it
  std::size_t offset;     // of text in the untrimmed field
};

TrimmedField trim_blanks(std::string_view field);

// A whole number with an optional sign; blanks around it are allowed.
// Throws FieldError for an empty field or a character that does not belong.
int parse_integer(std::string_view field);

// A plain decimal number ("-4737.00217", "0.236", ".5", "12"; no exponent) times
// 10^exponent, rounded to a whole number, halves away from zero. Blanks around it
// are allowed. Throws FieldError for an empty field, a character that does not
// belong, or more digits than 64-bit arithmetic holds.
TableUnits parse_scaled_decimal(std::string_view field, int exponent);

// The lines of a text, without their line ends ("\n" or "\r\n"); a last line
// without a line end counts, an empty text has no lines.
std::vector<std::string_view> split_lines(std::string_view text);

}  // namespace nuclide_table
