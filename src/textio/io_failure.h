#pragma once
// The one way a run fails: a numbered diagnostic naming the channel and its file.

#include <string>
#include <string_view>

#include "capture/error.h"

namespace textio {

// Diagnostic numbers and their texts; "%d" and "%s" become unit and file.
enum class Diagnostic {
  PermissionDenied = 9,
  OutOfMemory = 41,
  EndOfFile = 24,
  OpenFailure = 30,
  WriteError = 38,
  ReadError = 39,
  SyntaxError = 59,
  OutputConversion = 63,
  InputConversion = 64,
  FileInUse = 75,
};

// The line written to the standard error stream for a diagnostic, without its line end:
// "capture: severe (24): end-of-file during read, unit 1, file /path".
std::string diagnostic_line(Diagnostic number, bool severe, int unit, std::string_view file);
// The same form for any numbered diagnostic and its text.
std::string diagnostic_line(int number, bool severe, std::string_view text);
// A diagnostic that names no channel: "capture: severe (41): insufficient virtual memory".
std::string diagnostic_line(Diagnostic number, bool severe);

// A failed read or write on a channel. Like every capture::Error it ends the run: caught
// once at the top, which reports it, closes every channel and exits with `number()` as
// status.
class IoFailure : public capture::Error {
 public:
  IoFailure(Diagnostic number, int unit, std::string file);
  int unit() const { return unit_; }
  const std::string& file() const { return file_; }

 private:
  int unit_;
  std::string file_;
};

// Writes a line and its line feed to a descriptor, ignoring failures: diagnostics
// are the last resort and have no one left to report to.
void write_diagnostic(int fd, std::string_view line);

}  // namespace textio
