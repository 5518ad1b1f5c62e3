/*
 * Runs the program as a separate process, the way a user runs it, and reads the kernel's
 * accounting of that process. run_program writes the answer to a file, spawns the program in the
 * given directory with that file as standard input and both output streams discarded, and times
 * the wall clock from the spawn to the wait. It takes CPU time, minor faults and peak resident
 * size from wait4. measure_program repeats the run `runs` times and reduces each field to its
 * median, and also keeps the least wall time. A failed spawn or a nonzero exit throws, so no
 * figure ever comes from a failed run.
 */
#include "process_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <type_traits>

extern char** environ;

namespace bench {
namespace {

double seconds_of(const timeval& time) {
  return static_cast<double>(time.tv_sec) + 1e-6 * static_cast<double>(time.tv_usec);
}

template <class T>
T median_of(std::vector<T> values) {
  // nth_element puts the middle element in place without sorting everything; with an even count it
  // takes the upper of the two middle values, for example index 2 of 4. The vector must not be
  // empty.
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

}  // namespace

ProcessRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                       const std::filesystem::path& directory, const std::string& answer) {
  const std::filesystem::path answer_file = directory / "answer-typed.txt";
  // With an empty answer the file is empty, so the program finds standard input already at its
  // end.
  std::ofstream(answer_file) << answer << (answer.empty() ? "" : "\n");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, answer_file.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  const auto start = std::chrono::steady_clock::now();
  // posix_spawn does not search PATH, so `program` must be a path to the binary.
  const int spawned =
      ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot run " + program);
  int status = 0;
  struct rusage usage {};
  // wait4 both reaps the child and fills `usage` with that child's own resource figures.
  if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    throw std::runtime_error(program + " failed in " + directory.string());
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return {elapsed.count(), seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime),
          usage.ru_minflt, usage.ru_maxrss};
}

ProcessFigures measure_program(const std::string& program, const std::vector<std::string>& arguments,
                               const std::filesystem::path& directory, const std::string& answer,
                               int runs) {
  std::vector<ProcessRun> measured;
  for (int run = 0; run < runs; ++run) {
    measured.push_back(run_program(program, arguments, directory, answer));
  }
  const auto median = [&](auto field) {
    // Each field keeps its own type, double or int64, so the median of integer fields is an
    // integer.
    std::vector<std::remove_cvref_t<decltype(measured[0].*field)>> values;
    for (const ProcessRun& run : measured) values.push_back(run.*field);
    return median_of(values);
  };
  ProcessFigures figures;
  figures.median = {median(&ProcessRun::seconds), median(&ProcessRun::cpu_seconds),
                    median(&ProcessRun::minor_faults), median(&ProcessRun::peak_resident_kib)};
  figures.least_seconds =
      std::min_element(measured.begin(), measured.end(), [](const auto& a, const auto& b) {
        return a.seconds < b.seconds;
      })->seconds;
  return figures;
}

}  // namespace bench
