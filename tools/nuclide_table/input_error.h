#pragma once
// The one way reading an input file fails: an InputError naming the file, the line
// and the column of the offending text, as a compiler names a source position.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace nuclide_table {

class InputError : public std::runtime_error {
 public:
  // line and column count from 1; `text` is the whole offending line.
  InputError(std::string file, std::size_t line, std::size_t column, const std::string& message,
             std::string_view text);

  const std::string& file() const { return file_; }
  std::size_t line() const { return line_; }
  std::size_t column() const { return column_; }

 private:
  std::string file_;
  std::size_t line_;
  std::size_t column_;
};

// A field that does not hold what it should: `offset` counts from the field's first
// character. Field parsers throw it; the file readers turn it into an InputError.
struct FieldError {
  std::size_t offset;
  std::string message;
};

}  // namespace nuclide_table
