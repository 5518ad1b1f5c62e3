#pragma once
// Running the built `capture` program in a directory with a typed answer.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_files.h"
#include "textio/channel_file.h"

namespace test_support {

struct ProgramRun {
  int status = -1;     // exit status, or -1 when the program did not exit normally
  std::string output;  // standard output
  std::string errors;  // standard error
};

// Runs `capture` in `directory` with `input` as its standard input.
ProgramRun run_capture_program(const std::filesystem::path& directory, const std::string& input);
// The same with command-line arguments; the standard streams pass through files in
// `streams`, by default `directory` itself (one on a full device cannot take them).
ProgramRun run_capture_program(const std::filesystem::path& directory, const std::string& input,
                               const std::vector<std::string>& arguments,
                               const std::filesystem::path& streams = {});
// The same for another build of the program, at `program`.
ProgramRun run_program(const std::string& program, const std::filesystem::path& directory,
                       const std::string& input, const std::vector<std::string>& arguments,
                       const std::filesystem::path& streams = {});

// A console run held at its prompt: its standard input stays open and empty until
// `answer`, so that meanwhile the run holds its files.
class RunAtPrompt {
 public:
  explicit RunAtPrompt(const std::filesystem::path& directory);
  // A run never answered is given the end of its input and waited for.
  ~RunAtPrompt();
  RunAtPrompt(const RunAtPrompt&) = delete;
  RunAtPrompt& operator=(const RunAtPrompt&) = delete;

  // Waits until the prompt is on the standard output; false when the run ended first.
  bool wait_for_prompt() const;
  // Types `input`, ends the input and waits for the end of the run.
  ProgramRun answer(const std::string& input);

 private:
  TemporaryDirectory streams_;
  textio::FileDescriptor input_;  // the writing end of the run's standard input
  pid_t child_ = -1;
};

// A run started with arguments and an empty standard input, left to run while the
// test does something else: another run beside it, or a signal.
class StartedProgram {
 public:
  StartedProgram(const std::filesystem::path& directory, const std::vector<std::string>& arguments);
  // A run not waited for is killed and collected.
  ~StartedProgram();
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  pid_t pid() const { return child_; }
  // Waits for the end of the run; status -1 when a signal ended it.
  ProgramRun wait();

 private:
  TemporaryDirectory streams_;
  pid_t child_ = -1;
};

// The line after the diagnostic of a run whose table `table` (a full path) is missing or
// empty, with its line end.
std::string missing_table_hint(const std::string& table);

// The reference nuclide table of the end-to-end tests (10412 records).
std::string reference_table();
// A file of the reference run `run` (a directory of tests/data/reference), whose
// "T.dat" is kept compressed.
std::string reference_run_file(const std::string& run, const std::string& name);
// Expects the four files in `directory` to be those of the reference run `run`, byte for
// byte.
void expect_reference_files(const std::filesystem::path& directory, const std::string& run);

}  // namespace test_support
