#include "textio/io_failure.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace textio {
namespace {

constexpr std::string_view program_prefix = "capture";

std::string_view diagnostic_text(Diagnostic number) {
  switch (number) {
    case Diagnostic::PermissionDenied: return "permission to access file denied";
    case Diagnostic::OutOfMemory: return "insufficient virtual memory";
    case Diagnostic::EndOfFile: return "end-of-file during read";
    case Diagnostic::OpenFailure: return "open failure";
    case Diagnostic::WriteError: return "error during write";
    case Diagnostic::ReadError: return "error during read";
    case Diagnostic::SyntaxError: return "list-directed I/O syntax error";
    case Diagnostic::OutputConversion: return "output conversion error";
    case Diagnostic::InputConversion: return "input conversion error";
    case Diagnostic::RecordTooLong: return "input record too long";
    case Diagnostic::FileInUse: return "file is in use by another run";
  }
  return "input/output error";
}

// An item as the location line shows it: quoted, with every byte that is not printable
// ASCII (and the quote and backslash themselves) escaped, so that the line stays one
// line whatever the input held.
std::string quoted(const InputLocation& location) {
  std::string shown = "'";
  for (const char c : location.text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && c != '\\' && c != '\'') {
      shown += c;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      shown += escaped;
    }
  }
  shown += '\'';
  if (location.text_cut) shown += "...";
  return shown;
}

}  // namespace

std::string diagnostic_line(int number, bool severe, std::string_view text) {
  std::string line(program_prefix);
  line += severe ? ": severe (" : ": error (";
  line += std::to_string(number);
  line += "): ";
  line += text;
  return line;
}

std::string diagnostic_line(Diagnostic number, bool severe) {
  return diagnostic_line(static_cast<int>(number), severe, diagnostic_text(number));
}

std::string diagnostic_line(Diagnostic number, bool severe, int unit, std::string_view file) {
  std::string text(diagnostic_text(number));
  text += ", unit ";
  text += std::to_string(unit);
  text += ", file ";
  text += file;
  return diagnostic_line(static_cast<int>(number), severe, text);
}

IoFailure::IoFailure(Diagnostic number, int unit, std::string file)
    : capture::Error(static_cast<int>(number), diagnostic_line(number, true, unit, file)),
      unit_(unit),
      file_(std::move(file)) {}

IoFailure::IoFailure(Diagnostic number, int unit, std::string file, InputLocation location)
    : IoFailure(number, unit, std::move(file)) {
  location_ = std::move(location);
}

const InputLocation* location_of(const capture::Error& failure) {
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
  std::string line(program_prefix);
  line += ": at line ";
  line += std::to_string(location.line);
  line += ", column ";
  line += std::to_string(location.column);
  line += " of ";
  line += file;
  line += ": ";
  switch (number) {
    case Diagnostic::EndOfFile: line += "the input ends"; break;
    case Diagnostic::ReadError: line += "the input cannot be read further"; break;
    default: line += quoted(location); break;
  }
  return line;
}

void write_diagnostic(int fd, std::string_view line) {
  std::string text(line);
  text += '\n';
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace textio
