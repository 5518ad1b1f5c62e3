#include "support/program_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "support/test_files.h"

namespace test_support {

ProgramRun run_capture_program(const std::filesystem::path& directory, const std::string& input) {
  return run_capture_program(directory, input, {});
}

ProgramRun run_capture_program(const std::filesystem::path& directory, const std::string& input,
                               const std::vector<std::string>& arguments) {
  std::vector<char*> argv{const_cast<char*>("capture")};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const std::filesystem::path stdin_path = directory / ".stdin";
  const std::filesystem::path stdout_path = directory / ".stdout";
  const std::filesystem::path stderr_path = directory / ".stderr";
  write_file(stdin_path, input);
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    if (::chdir(directory.c_str()) != 0 ||
        std::freopen(stdin_path.c_str(), "r", stdin) == nullptr ||
        std::freopen(stdout_path.c_str(), "w", stdout) == nullptr ||
        std::freopen(stderr_path.c_str(), "w", stderr) == nullptr) {
      ::_exit(127);
    }
    ::execv(CAPTURE_BINARY, argv.data());
    ::_exit(127);
  }
  int wait_status = 0;
  ::waitpid(child, &wait_status, 0);
  ProgramRun run;
  run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  run.output = read_file(stdout_path);
  run.errors = read_file(stderr_path);
  std::filesystem::remove(stdin_path);
  std::filesystem::remove(stdout_path);
  std::filesystem::remove(stderr_path);
  return run;
}

std::string reference_table() {
  return read_gzip_file(std::filesystem::path(TEST_DATA_DIR) / "reference" / "table.txt.gz");
}

}  // namespace test_support
