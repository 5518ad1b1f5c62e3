/*
 * Formats each numbered diagnostic as one line, building the channel form on the detail form and
 * the detail form on the bare one. A line is written to a descriptor with no failure reported.
 */
#include "textio/diagnostic.h"

#include <unistd.h>

#include <cerrno>

namespace textio {

std::string diagnostic_line(Diagnostic number, bool severe) {
  std::string line = "capture: ";
  line += severe ? "severe (" : "error (";
  line += std::to_string(static_cast<int>(number));
  line += "): ";
  line += diagnostic_text(number);
  return line;
}

std::string diagnostic_line(Diagnostic number, bool severe, std::string_view detail) {
  std::string line = diagnostic_line(number, severe);
  line += ", ";
  line += detail;
  return line;
}

std::string diagnostic_line(Diagnostic number, bool severe, int unit, std::string_view file) {
  std::string detail = "unit " + std::to_string(unit) + ", file ";
  detail += file;
  return diagnostic_line(number, severe, detail);
}

void write_diagnostic(int fd, std::string_view line) {
  std::string text(line);
  text += '\n';
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    // A write that returns zero, or fails with anything but EINTR, ends the loop silently; a
    // partial write advances through the bytes left.
    if (n <= 0) return;
    data += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace textio
