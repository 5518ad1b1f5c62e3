/*
 * Counts the instructions of one run of the program under callgrind, which do not vary with the
 * load of the machine. Three runs are made with the same typed answer: one collecting everything,
 * one collecting only inside the table-reading constructor, and one collecting only inside the
 * energy-record rendering. Each run is spawned as valgrind in the workspace directory, with the
 * answer on standard input and callgrind's stderr in a log, from which the "Collected : N" total
 * is read. count_instructions adds line counts of the table and of the written "T.dat" and
 * "sigma_cap.DAT" files, and gives no counts when any run fails.
 */
#include "instruction_counts.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <vector>

extern char** environ;

namespace bench {
namespace {

constexpr const char* valgrind = "valgrind";
// These patterns go to --toggle-collect, so callgrind counts only the instructions executed while
// a matching function is active; the trailing * lets the pattern match whatever follows the name.
constexpr const char* table_reading_function = "capture::detail::TableData::TableData*";
constexpr const char* energy_records_function = "records::ReactionRecords::prepare_energy*";

// Counts '\n' characters, so a last line without a line end is not counted, and a file that cannot
// be opened gives 0.
std::int64_t lines_of(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
}

// The instructions callgrind collected in one run, all of them or those inside
// `function`; none when the run fails.
std::optional<std::int64_t> collected(const std::string& program, const Workspace& workspace,
                                      const std::string& answer, const char* function) {
  const std::filesystem::path answer_file = workspace.directory() / "answer-counted.txt";
  const std::filesystem::path log = workspace.directory() / "callgrind.log";
  // The answer file is rewritten for each of the three runs, so each one reads the same answer.
  std::ofstream(answer_file) << answer << '\n';
  std::vector<std::string> arguments{valgrind, "--tool=callgrind",
                                     "--callgrind-out-file=/dev/null"};
  if (function != nullptr) arguments.push_back(std::string("--toggle-collect=") + function);
  arguments.push_back(program);
  std::vector<char*> argv;
  // argv points into the strings of `arguments`, so `arguments` must stay alive and unchanged
  // until the spawn is done.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child runs in the workspace, so the output files it writes land where count_instructions
  // later counts their lines.
  posix_spawn_file_actions_addchdir_np(&actions, workspace.directory().c_str());
  posix_spawn_file_actions_addopen(&actions, 0, answer_file.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t child = 0;
  // posix_spawnp searches PATH for valgrind, so a machine without it fails here and gives no
  // count.
  const int spawned = ::posix_spawnp(&child, valgrind, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return std::nullopt;
  }
  std::ifstream in(log);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::smatch match;
  // Only the first "Collected :" total in the log is taken.
  if (!std::regex_search(text, match, std::regex("Collected : ([0-9]+)"))) return std::nullopt;
  return std::stoll(match[1]);
}

}  // namespace

std::optional<InstructionCounts> count_instructions(const std::string& program,
                                                    const Workspace& workspace,
                                                    const std::string& answer) {
  InstructionCounts counts;
  const auto whole = collected(program, workspace, answer, nullptr);
  const auto table = collected(program, workspace, answer, table_reading_function);
  const auto records = collected(program, workspace, answer, energy_records_function);
  if (!whole || !table || !records) return std::nullopt;
  counts.whole_run = *whole;
  counts.table_reading = *table;
  // For example, a table file of 1000 lines gives 5000.
  counts.table_numbers = 5 * lines_of(workspace.table());
  counts.energy_records = *records;
  // "T.dat" holds a header and an empty record; "sigma_cap.DAT" five records besides its
  // one per energy.
  counts.records = (lines_of(workspace.directory() / "T.dat") - 2) +
                   (lines_of(workspace.directory() / "sigma_cap.DAT") - 5);
  return counts;
}

}  // namespace bench
