#pragma once
// Every number the program shows a user, defined here once with its name, its text and
// what it means, as an I/O runtime keeps its table of errors: the channels a diagnostic
// names ("unit 11"), the numbered diagnostics ("severe (65): energy grid too large") and
// the exit statuses. The usage text's paragraph on exit statuses is made from this
// table; the manual page, docs/diagnostics.md, the Slurm scripts and every header comment
// that quotes a diagnostic are held to it by tests/textio/registry_test.cpp.

#include <array>
#include <string_view>

namespace textio {

// The channels, by the number a diagnostic names them with ("unit 1, file PATH").
namespace unit {
inline constexpr int console_output = -1;
inline constexpr int console_input = -4;
inline constexpr int scratch_diagnostics = 0;
inline constexpr int table = 1;
inline constexpr int reactions = 2;
inline constexpr int sigma = 3;
inline constexpr int summary = 4;
inline constexpr int measured = 5;
inline constexpr int potential = 10;
inline constexpr int transmission = 11;
inline constexpr int distribution = 12;
inline constexpr int run_record = 13;
inline constexpr int band = 14;
}  // namespace unit

struct ChannelEntry {
  int unit;
  // What the channel reads or writes, as docs/diagnostics.md says; empty for a reaction's
  // output file and its run record, which capture/files.h and core/output_files.h name.
  std::string_view file;
};

// In the order of their numbers, the console's last.
inline constexpr std::array channels = {
    ChannelEntry{unit::scratch_diagnostics, "a scratch file of a batch reaction's diagnostics"},
    ChannelEntry{unit::table, "the nuclide table `WS4_Beta4.txt`"},
    ChannelEntry{unit::reactions, "the reactions list of a batch"},
    ChannelEntry{unit::sigma, ""},
    ChannelEntry{unit::summary, "`summary.csv` of a batch"},
    ChannelEntry{unit::measured, "a measured cross-section file"},
    ChannelEntry{unit::potential, ""},
    ChannelEntry{unit::transmission, ""},
    ChannelEntry{unit::distribution, ""},
    ChannelEntry{unit::run_record, ""},
    ChannelEntry{unit::band, "`sigma_band.DAT`, the band of a console run given --band"},
    ChannelEntry{unit::console_output, "standard output (`/dev/stdout`)"},
    ChannelEntry{unit::console_input, "standard input (`/dev/stdin`)"},
};

// The numbered diagnostics. Each but OutputConversion is severe: it ends the run, whose
// exit status is its number.
enum class Diagnostic {
  PermissionDenied = 9,
  EndOfFile = 24,
  OpenFailure = 30,
  WriteError = 38,
  ReadError = 39,
  OutOfMemory = 41,
  SyntaxError = 59,
  OutputConversion = 63,
  InputConversion = 64,
  EnergyGridTooLarge = 65,
  RecordTooLong = 66,
  FileInUse = 75,
  LockUnavailable = 76,
};

struct DiagnosticEntry {
  Diagnostic number;
  std::string_view text;     // what the diagnostic line says after its number
  std::string_view meaning;  // when it comes
};

// In the order of their numbers.
inline constexpr std::array diagnostics = {
    DiagnosticEntry{Diagnostic::PermissionDenied, "permission to access file denied",
                    "a file cannot be opened or created for lack of permission"},
    DiagnosticEntry{Diagnostic::EndOfFile, "end-of-file during read",
                    "a read reached the end of its input before the values it needs"},
    DiagnosticEntry{Diagnostic::OpenFailure, "open failure",
                    "a file cannot be opened or created for another reason"},
    DiagnosticEntry{Diagnostic::WriteError, "error during write",
                    "a write failed: a full disk, a closed standard output"},
    DiagnosticEntry{Diagnostic::ReadError, "error during read",
                    "the system reported a failure reading"},
    DiagnosticEntry{Diagnostic::OutOfMemory, "insufficient virtual memory",
                    "the run cannot get the memory it needs; the line names no file"},
    DiagnosticEntry{Diagnostic::SyntaxError, "list-directed I/O syntax error",
                    "a value holds a character that cannot stand in a number"},
    DiagnosticEntry{Diagnostic::OutputConversion, "output conversion error",
                    "a value too wide for its field was written as asterisks; the run goes on"},
    DiagnosticEntry{Diagnostic::InputConversion, "input conversion error",
                    "a value that looks like a number is none, or overflows; a malformed "
                    "measured cross-section file"},
    DiagnosticEntry{Diagnostic::EnergyGridTooLarge, "energy grid too large",
                    "the reaction asks for more energies than a run takes on"},
    DiagnosticEntry{Diagnostic::RecordTooLong, "input record too long",
                    "a record of an input is longer than a run reads"},
    DiagnosticEntry{Diagnostic::FileInUse, "file is in use by another run",
                    "another run holds the directory, or another batch the summary"},
    DiagnosticEntry{Diagnostic::LockUnavailable, "file cannot be locked",
                    "a batch or merge cannot take the lock of its summary"},
};

// Whether a diagnostic ends the run.
constexpr bool is_severe(Diagnostic number) {
  return number != Diagnostic::OutputConversion;
}

// The diagnostic's text, for example "end-of-file during read".
constexpr std::string_view diagnostic_text(Diagnostic number) {
  for (const DiagnosticEntry& entry : diagnostics) {
    if (entry.number == number) return entry.text;
  }
  return "input/output error";
}

// The exit statuses besides a diagnostic's number.
enum ExitStatus : int {
  complete = 0,
  some_lines_failed = 1,
  invalid_command_line = 2,
  strict_warning = 3,
  shards_do_not_fit = 4,
  resume_refused = 5,
  // 128 + S for signal S.
  stopped_by_signal_base = 128,
};

struct ExitStatusEntry {
  ExitStatus status;
  std::string_view shown;    // how the documents write the status
  std::string_view usage;    // its clause of the usage text, '#' standing for `shown`
  std::string_view meaning;  // one line of documentation
};

inline constexpr std::array exit_statuses = {
    ExitStatusEntry{complete, "0", "# when every reaction ran",
                    "a complete run, or the shallow-pocket stop; a batch whose lines all ran so"},
    ExitStatusEntry{some_lines_failed, "1",
                    "in batch mode # when some line held no reaction or ended with a diagnostic",
                    "batch mode: some line held no reaction or ended with a diagnostic"},
    ExitStatusEntry{invalid_command_line, "2", "# for an invalid command line",
                    "an invalid command line"},
    ExitStatusEntry{strict_warning, "3",
                    "# with --strict when a reaction that ran gave a warning and no line failed",
                    "with --strict: the run, or a reaction of the batch, completed but gave a "
                    "warning"},
    ExitStatusEntry{shards_do_not_fit, "4", "# when the shards to merge do not make one batch",
                    "--merge refused: the shard summaries do not make one whole batch"},
    ExitStatusEntry{resume_refused, "5", "# when --resume finds the files of another batch",
                    "--resume refused: the earlier files in the directory belong to another "
                    "batch"},
    ExitStatusEntry{stopped_by_signal_base, "128 + S",
                    "# when signal S (SIGINT, SIGTERM) stopped a batch",
                    "batch mode: signal S stopped the batch"},
};

// The usage text's last clause on exit statuses.
inline constexpr std::string_view diagnostic_status_usage =
    "otherwise the number of the diagnostic that ended the run";

// A run that a severe diagnostic ended exits with the diagnostic's number.
constexpr int exit_status(Diagnostic diagnostic) {
  return static_cast<int>(diagnostic);
}

// A batch stopped by signal S: 128 + S, as a shell reports a process that signal ended
// (130 for SIGINT, 143 for SIGTERM).
constexpr int stopped_by_signal(int signal_number) {
  return stopped_by_signal_base + signal_number;
}

}  // namespace textio
