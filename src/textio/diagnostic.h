#pragma once
// The line a numbered diagnostic (registry.h) makes on the standard error stream.

#include <string>
#include <string_view>

#include "textio/registry.h"

namespace textio {

// The line written to the standard error stream for a diagnostic, without its line end:
// "capture: severe (41): insufficient virtual memory".
std::string diagnostic_line(Diagnostic number, bool severe);
// The same with what the diagnostic concerns after the text:
// "capture: severe (65): energy grid too large, 60001 energies".
std::string diagnostic_line(Diagnostic number, bool severe, std::string_view detail);
// The same naming a channel and its file:
// "capture: severe (24): end-of-file during read, unit 1, file /path".
std::string diagnostic_line(Diagnostic number, bool severe, int unit, std::string_view file);

// Writes a line and its line feed to a descriptor, ignoring failures: diagnostics
// are the last resort and have no one left to report to.
void write_diagnostic(int fd, std::string_view line);

}  // namespace textio
