#pragma once
// Running the built `capture` program in a directory with a typed answer.

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

struct ProgramRun {
  int status = -1;  // exit status, or -1 when the program did not exit normally
  std::string output;  // standard output
  std::string errors;  // standard error
};

// Runs `capture` in `directory` with `input` as its standard input.
ProgramRun run_capture_program(const std::filesystem::path& directory, const std::string& input);
// The same with command-line arguments.
ProgramRun run_capture_program(const std::filesystem::path& directory, const std::string& input,
                               const std::vector<std::string>& arguments);

// The reference nuclide table of the end-to-end tests (10412 records).
std::string reference_table();

}  // namespace test_support
