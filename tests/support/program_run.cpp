/*
 * Runs the built program, or another at a given path, as a forked child in a chosen directory,
 * with its standard input from a file, a pipe or /dev/null, and its standard output and error
 * going to .stdout and .stderr files. start and finish are the two halves every runner uses.
 * run_program pairs them at once. RunAtPrompt keeps the input pipe open between them, so the run
 * waits at its prompt, and StartedProgram leaves the child running until wait or its destructor.
 * Whoever collects a child sets child_ to -1 first, so that no child is waited for twice.
 */
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "capture/files.h"

namespace test_support {
namespace {

// The files a run's standard output and error go to.
struct StreamFiles {
  explicit StreamFiles(const std::filesystem::path& directory)
      : output(directory / ".stdout"), errors(directory / ".stderr") {}
  std::filesystem::path output;
  std::filesystem::path errors;
};

// O_CLOEXEC keeps these descriptors out of the executed program. The child gets only what dup2
// copies onto 0, 1 and 2, because dup2's copies do not carry the flag.
textio::FileDescriptor open_file(const std::filesystem::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot open " + path.string());
  return textio::FileDescriptor(fd);
}

// Starts `program` (by default the built `capture`) in `directory`, reading `input`.
pid_t start(const std::filesystem::path& directory, int input, const StreamFiles& streams,
            const std::vector<std::string>& arguments, const char* program = CAPTURE_BINARY) {
  // argv[0] is "capture" even when `program` is another build. The other entries point into
  // `arguments`, which lives until the exec in the child.
  std::vector<char*> argv{const_cast<char*>("capture")};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // The stream files are opened in the parent before fork, so a failure throws in the test and not
  // in the child. The parent's copies close when they leave scope after the fork.
  const auto output = open_file(streams.output, O_WRONLY | O_CREAT | O_TRUNC);
  const auto errors = open_file(streams.errors, O_WRONLY | O_CREAT | O_TRUNC);
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // A failure to set up the child, or of execv itself, exits with 127, which the test sees as
    // the run's status. _exit skips the destructors of the forked copy of the test process.
    if (::chdir(directory.c_str()) != 0 || ::dup2(input, 0) < 0 || ::dup2(output.get(), 1) < 0 ||
        ::dup2(errors.get(), 2) < 0) {
      ::_exit(127);
    }
    ::execv(program, argv.data());
    ::_exit(127);
  }
  return child;
}

// Waits for the end of a run started with `streams` and collects what it wrote there.
ProgramRun finish(pid_t child, const StreamFiles& streams) {
  int wait_status = 0;
  // A wait interrupted by a signal is retried.
  while (::waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
  }
  ProgramRun run;
  // A run ended by a signal, as StartedProgram's destructor ends one, has no exit status and gives
  // -1.
  run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  run.output = read_file(streams.output);
  run.errors = read_file(streams.errors);
  std::filesystem::remove(streams.output);
  std::filesystem::remove(streams.errors);
  return run;
}

}  // namespace

ProgramRun run_capture_program(const std::filesystem::path& directory, const std::string& input) {
  return run_capture_program(directory, input, {});
}

ProgramRun run_capture_program(const std::filesystem::path& directory, const std::string& input,
                               const std::vector<std::string>& arguments,
                               const std::filesystem::path& streams) {
  return run_program(CAPTURE_BINARY, directory, input, arguments, streams);
}

ProgramRun run_program(const std::string& program, const std::filesystem::path& directory,
                       const std::string& input, const std::vector<std::string>& arguments,
                       const std::filesystem::path& streams) {
  const std::filesystem::path at = streams.empty() ? directory : streams;
  const std::filesystem::path input_path = at / ".stdin";
  write_file(input_path, input);
  const StreamFiles files(at);
  // The temporary input descriptor closes in the parent at the end of this statement. The child
  // keeps its own copy as descriptor 0.
  const pid_t child = start(directory, open_file(input_path, O_RDONLY).get(), files, arguments,
                            program.c_str());
  // The stream files are read and removed before the input file is removed.
  ProgramRun run = finish(child, files);
  std::filesystem::remove(input_path);
  return run;
}

RunAtPrompt::RunAtPrompt(const std::filesystem::path& directory) {
  // A run that ends before reading its answer must fail the test, not kill it.
  std::signal(SIGPIPE, SIG_IGN);
  int ends[2];
  // Both ends are close-on-exec. The child keeps the read end only as its standard input, and the
  // write end stays in the test alone, so closing input_ really gives the run the end of its
  // input.
  if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  const textio::FileDescriptor read_end(ends[0]);
  input_ = textio::FileDescriptor(ends[1]);
  // read_end closes in the parent when the constructor returns, which leaves the child as the only
  // reader. Writes after the run has ended then fail with EPIPE instead of blocking.
  child_ = start(directory, read_end.get(), StreamFiles(streams_.path()), {});
}

RunAtPrompt::~RunAtPrompt() {
  // A run already collected by answer has child_ -1 and is not waited for again.
  if (child_ < 0) return;
  // The input is closed before waiting, because a run still reading would never end.
  input_.close();
  finish(child_, StreamFiles(streams_.path()));
}

bool RunAtPrompt::wait_for_prompt() const {
  const StreamFiles streams(streams_.path());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < deadline) {
    // Any line feed on standard output counts as the prompt being written. The file is read afresh
    // on each pass.
    if (read_file(streams.output).find('\n') != std::string::npos) return true;
    siginfo_t state{};
    // Looks without reaping: `answer` or the destructor collects the run.
    if (::waitid(P_PID, static_cast<id_t>(child_), &state, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        state.si_pid == child_) {
      return false;
    }
    // Polls every 10 ms. Past the one-minute deadline it returns false, as for an ended run.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

ProgramRun RunAtPrompt::answer(const std::string& input) {
  std::string_view left = input;
  while (!left.empty()) {
    const ssize_t n = ::write(input_.get(), left.data(), left.size());
    if (n < 0 && errno == EINTR) continue;
    // Typing stops on an error other than EINTR, such as EPIPE once the run has closed its input
    // (SIGPIPE being ignored). The run is still waited for.
    if (n <= 0) break;  // the run ended before reading it all
    left.remove_prefix(static_cast<std::size_t>(n));
  }
  input_.close();
  // child_ is cleared before finish, so the destructor does not wait for the same process again.
  const pid_t child = child_;
  child_ = -1;
  return finish(child, StreamFiles(streams_.path()));
}

StartedProgram::StartedProgram(const std::filesystem::path& directory,
                               const std::vector<std::string>& arguments) {
  // With /dev/null as its input, the run meets the end of its input at once.
  child_ = start(directory, open_file("/dev/null", O_RDONLY).get(), StreamFiles(streams_.path()),
                 arguments);
}

StartedProgram::~StartedProgram() {
  if (child_ < 0) return;
  ::kill(child_, SIGKILL);
  wait();
}

ProgramRun StartedProgram::wait() {
  const pid_t child = child_;
  child_ = -1;
  return finish(child, StreamFiles(streams_.path()));
}

std::string missing_table_hint(const std::string& table) {
  return "capture: hint: no nuclide table in " + table +
         "; write the default one with: make_nuclide_table " + table + "\n";
}

std::string reference_table() {
  return read_gzip_file(std::filesystem::path(TEST_DATA_DIR) / "reference" / "table.txt.gz");
}

std::string reference_run_file(const std::string& run, const std::string& name) {
  const std::filesystem::path file =
      std::filesystem::path(TEST_DATA_DIR) / "reference" / run / name;
  // Only T.dat is stored compressed, under the same name with .gz added. The other files of a run
  // are read as they are.
  return name == "T.dat" ? read_gzip_file(file.string() + ".gz") : read_file(file);
}

void expect_reference_files(const std::filesystem::path& directory, const std::string& run) {
  // Each file named by capture::output_files is compared byte for byte, and a failure message
  // names the run and the file.
  for (const capture::OutputFile& file : capture::output_files()) {
    const std::string name(file.name);
    EXPECT_EQ(read_file(directory / name), reference_run_file(run, name)) << run << " " << name;
  }
}

}  // namespace test_support
