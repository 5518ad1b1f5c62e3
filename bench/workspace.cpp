/*
 * Makes a fresh temporary directory and lays the nuclide table into it at table(), taken from a
 * given file, a generator command or the fallback. Any shell command that exits nonzero throws.
 * The destructor deletes the directory and everything in it, ignoring errors.
 */
#include "workspace.h"

#include <cstdlib>
#include <stdexcept>

namespace bench {
namespace {

void run_shell(const std::string& command) {
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

// Wrapping the path in single quotes keeps a path with spaces as one shell argument.
std::string shell_quoted(const std::string& path) { return "'" + path + "'"; }

}  // namespace

Workspace::Workspace(const std::string& table, const std::string& table_generator,
                     const std::string& fallback_table) {
  // mkdtemp replaces the trailing XXXXXX in place, so afterwards pattern holds the name of the
  // directory it created.
  std::string pattern = (std::filesystem::temp_directory_path() / "capture-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
  directory_ = pattern;
  if (!table.empty()) {
    table_origin_ = table;
  } else if (!table_generator.empty()) {
    table_origin_ = "the default table (" + table_generator + ")";
    run_shell(shell_quoted(table_generator) + " " + shell_quoted(this->table().string()) +
              " 2>/dev/null");
    // Here table_origin_ is only a description and not a file, so the copy below must be skipped.
    return;
  } else {
    table_origin_ = fallback_table;
  }
  // A name ending in ".gz" is decompressed with gzip; any other file is copied unchanged with cat.
  const bool compressed = table_origin_.ends_with(".gz");
  run_shell(std::string(compressed ? "gzip -dc " : "cat ") + shell_quoted(table_origin_) + " > " +
            shell_quoted(this->table().string()));
}

Workspace::~Workspace() {
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

}  // namespace bench
