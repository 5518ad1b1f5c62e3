/*
 * Helpers for tests that run make_nuclide_table through the shell and inspect what it writes.
 * parse_table matches each output line against a strict record pattern, read_file and write_file
 * move whole files as raw bytes, and run_shell reduces std::system's wait status to an exit code.
 * TableProgramTest makes a fresh directory in SetUp and deletes it, with everything the test
 * wrote, in TearDown.
 */
#include "table_program.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

namespace tools_test {

std::vector<TableLine> parse_table(const std::string& text) {
  // The pattern is static, so it is compiled once. Its groups are A, Z, three signed numbers with
  // exactly four decimals, and an optional mark after two blanks. For example, "   4   2   2.4249
  // 0.0000   0.0000  liquid-drop" gives a=4, z=2, mass_excess "2.4249" and liquid_drop true.
  static const std::regex record(
      R"(^ *(\d+) +(\d+) +(-?\d+\.\d{4}) +(-?\d+\.\d{4}) +(-?\d+\.\d{4})(  liquid-drop)?$)");
  std::vector<TableLine> lines;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::smatch m;
    // A line that does not match counts as a failure but is skipped rather than aborting, so every
    // bad line gets reported and none of them enters the result.
    if (!std::regex_match(line, m, record)) {
      ADD_FAILURE() << "line " << number << " is not a record: \"" << line << "\"";
      continue;
    }
    // The three numbers are kept as their printed strings so tests compare the exact text;
    // m[6].matched is true only when the mark was present.
    lines.push_back({std::stoi(m[1]), std::stoi(m[2]), m[3], m[4], m[5], m[6].matched});
  }
  return lines;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_file(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

int run_shell(const std::string& command) {
  const int status = std::system(command.c_str());
  // A process that did not exit normally, for example one killed by a signal, yields -1 instead of
  // a status.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoted(const fs::path& path) {
  // The single quotes keep blanks in the path from splitting it into several shell words.
  return "'" + path.string() + "'";
}

std::string make_nuclide_table() {
  return quoted(MAKE_NUCLIDE_TABLE_PATH);
}

void TableProgramTest::SetUp() {
  // mkdtemp overwrites the six trailing X characters in place, which is why the pattern is a
  // mutable std::string; afterwards the string names the created directory.
  std::string pattern = (fs::temp_directory_path() / "nuclide_table_XXXXXX").string();
  // On failure ASSERT ends SetUp early, and dir_ stays empty.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
}

void TableProgramTest::TearDown() {
  fs::remove_all(dir_);
}

}  // namespace tools_test
