/*
 * Builds the failures the text readers throw: each carries a diagnostic number, unit, file and
 * optionally the input location, with its message made by diagnostic_line. location_line turns a
 * caught error back into a further line naming the line, column and file, and for most diagnostics
 * a quoted excerpt of the offending text.
 */
#include "textio/io_failure.h"

#include "textio/excerpt.h"

namespace textio {

IoFailure::IoFailure(Diagnostic number, int unit, std::string file)
    : capture::Error(static_cast<int>(number), diagnostic_line(number, true, unit, file)),
      unit_(unit),
      file_(std::move(file)) {}

IoFailure::IoFailure(Diagnostic number, int unit, std::string file, InputLocation location)
    : IoFailure(number, unit, std::move(file)) {
  location_ = std::move(location);
}

const InputLocation* location_of(const capture::Error& failure) {
  // Any other kind of capture::Error, or an IoFailure without a location, gives null, and
  // location_line then returns an empty string.
  const auto* read = dynamic_cast<const IoFailure*>(&failure);
  return read != nullptr && read->location() ? &*read->location() : nullptr;
}

std::string location_line(const capture::Error& failure) {
  const InputLocation* location = location_of(failure);
  if (location == nullptr) return {};
  return location_line(static_cast<Diagnostic>(failure.number()), *location,
                       static_cast<const IoFailure&>(failure).file());
}

std::string location_line(Diagnostic number, const InputLocation& location, std::string_view file) {
  std::string line = "capture: at line ";
  line += std::to_string(location.line);
  line += ", column ";
  line += std::to_string(location.column);
  line += " of ";
  line += file;
  line += ": ";
  // End of input and a failed read have no offending text to show; every other diagnostic quotes
  // the excerpt, marked as cut when text_cut is set.
  switch (number) {
    case Diagnostic::EndOfFile: line += "the input ends"; break;
    case Diagnostic::ReadError: line += "the input cannot be read further"; break;
    default: line += quoted_excerpt(location.text, '\'', location.text_cut); break;
  }
  return line;
}

}  // namespace textio
