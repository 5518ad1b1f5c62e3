#pragma once
// The one way a run fails: a numbered diagnostic naming the channel and its file.

#include <stdexcept>
#include <string>
#include <string_view>

namespace textio {

// Diagnostic numbers and their texts; "%d" and "%s" become unit and file.
enum class Diagnostic {
  PermissionDenied = 9,
  EndOfFile = 24,
  OpenFailure = 30,
  WriteError = 38,
  ReadError = 39,
  SyntaxError = 59,
  OutputConversion = 63,
  InputConversion = 64,
  EnergyGridTooLarge = 65,
};

// The line written to the standard error stream for a diagnostic, without its line end.
std::string diagnostic_line(Diagnostic number, bool severe, int unit, std::string_view file);

// A failed read or write. It ends the run: caught once at the top, which reports it,
// closes every channel and exits with `number()` as status.
class IoFailure : public std::runtime_error {
 public:
  IoFailure(Diagnostic number, int unit, std::string file);
  int number() const { return static_cast<int>(number_); }
  int unit() const { return unit_; }
  const std::string& file() const { return file_; }

 private:
  Diagnostic number_;
  int unit_;
  std::string file_;
};

// Writes a line and its line feed to a descriptor, ignoring failures: diagnostics
// are the last resort and have no one left to report to.
void write_diagnostic(int fd, std::string_view line);

}  // namespace textio
