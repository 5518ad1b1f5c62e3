#include "nuclide_table/input_error.h"

#include <utility>

namespace nuclide_table {
namespace {

// "FILE:LINE:COLUMN: message", then the line and a caret under the column.
std::string describe(const std::string& file, std::size_t line, std::size_t column,
                     const std::string& message, std::string_view text) {
  std::string out = file + ':' + std::to_string(line) + ':' + std::to_string(column) + ": " +
                    message + "\n  " + std::string(text) + "\n  ";
  out.append(column - 1, ' ');
  out += '^';
  return out;
}

}  // namespace

InputError::InputError(std::string file, std::size_t line, std::size_t column,
                       const std::string& message, std::string_view text)
    : std::runtime_error(describe(file, line, column, message, text)),
      file_(std::move(file)),
      line_(line),
      column_(column) {}

}  // namespace nuclide_table
