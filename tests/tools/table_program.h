// Running make_nuclide_table (and capture) as a user runs them, in a temporary
// directory, and reading the tables they write.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tools_test {

namespace fs = std::filesystem;

// One record of a written table, its numbers as printed.
struct TableLine {
  int a;
  int z;
  std::string mass_excess;
  std::string beta_a;
  std::string beta_b;
  bool liquid_drop = false;  // marked as a liquid-drop extension
};

// Parses the table strictly: five blank-separated fields, A and Z whole numbers
// without decimal point, the rest real numbers with four decimals, and the mark
// "liquid-drop" after them or nothing. A line that is no record is a test failure.
std::vector<TableLine> parse_table(const std::string& text);

std::string read_file(const fs::path& path);
void write_file(const fs::path& path, const std::string& text);

// Runs a shell command; its exit status, or -1 when it did not exit.
int run_shell(const std::string& command);

// A path in single quotes for the shell.
std::string quoted(const fs::path& path);

// make_nuclide_table's path in the build tree, quoted for the shell.
std::string make_nuclide_table();

// A fresh temporary directory for each test.
class TableProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  fs::path dir_;
};

}  // namespace tools_test
