#include "nuclide_table/input_error.h"

#include <algorithm>
#include <utility>

#include "textio/excerpt.h"

namespace nuclide_table {
namespace {

// Bytes of the line shown around the column, at most: a longer line is shown from some
// way before the column, "..." marking what is left out.
constexpr std::size_t shown_before = 40;
constexpr std::size_t shown_length = 100;

// "FILE:LINE:COLUMN: message", then the line and a caret under the column. The line is
// shown escaped as every quoted input is (textio::escaped), and no more of it than fits
// one line of a terminal around the column.
std::string describe(const std::string& file, std::size_t line, std::size_t column,
                     const std::string& message, std::string_view text) {
  const std::size_t at = std::min(column - 1, text.size());
  const std::size_t first = text.size() <= shown_length || at < shown_before ? 0 : at - shown_before;
  const std::string_view shown = text.substr(first, shown_length);
  std::string before = first > 0 ? "..." : "";
  before += textio::escaped(shown.substr(0, at - first));
  std::string out = file + ':' + std::to_string(line) + ':' + std::to_string(column) + ": " +
                    message + "\n  " + before + textio::escaped(shown.substr(at - first));
  if (first + shown.size() < text.size()) out += "...";
  out += "\n  ";
  out.append(before.size() + (column - 1 - at), ' ');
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
