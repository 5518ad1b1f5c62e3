// The table of output files: its rows tell the files apart, and the documents list the
// files it holds, in its order.

#include "core/output_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "records/run_files.h"

namespace {

std::vector<std::string> names_in_table() {
  std::vector<std::string> names;
  for (const capture::OutputFile& file : capture::output_files()) names.emplace_back(file.name);
  return names;
}

// The first column, "| `NAME` |", of the table under the heading `section`.
std::vector<std::string> files_listed(const std::string& document, std::string_view section) {
  std::ifstream in(std::string(SOURCE_DIR) + "/" + document);
  std::vector<std::string> names;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("## ")) inside = line == section;
    if (!inside || !line.starts_with("| `")) continue;
    names.push_back(line.substr(3, line.find('`', 3) - 3));
  }
  return names;
}

TEST(OutputFiles, RowsDifferInNameUnitAndWord) {
  std::set<std::string_view> names, words;
  std::set<int> units;
  for (const capture::OutputFile& file : capture::detail::output_files) {
    SCOPED_TRACE(file.name);
    EXPECT_TRUE(names.insert(file.name).second);
    EXPECT_TRUE(units.insert(file.unit).second);
    EXPECT_TRUE(words.insert(file.word).second);
    // "console" and "all" are words of --files already.
    EXPECT_NE(file.word, "console");
    EXPECT_NE(file.word, "all");
    EXPECT_NE(file.unit, records::table_unit);
  }
}

TEST(OutputFiles, DocumentsListEveryFileInTheTablesOrder) {
  const std::vector<std::string> expected = names_in_table();
  EXPECT_EQ(files_listed("README.md", "## The files of a run"), expected);
  EXPECT_EQ(files_listed("docs/file-formats.md", "## The four files"), expected);
}

}  // namespace
