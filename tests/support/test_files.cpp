/*
 * Implements the test file helpers: a temporary directory made by mkdtemp and removed with all its
 * content, whole-file binary reads and writes, gzip reads through the gzip program, a scoped
 * change of working directory, a map of a tree's files, and a count of CR LF records. Failures to
 * create, read or write throw std::runtime_error naming the path. The destructors ignore errors,
 * so cleanup does not throw.
 */
#include "support/test_files.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test_support {

TemporaryDirectory::TemporaryDirectory() {
  // mkdtemp replaces the trailing XXXXXX in place, so the string's own buffer is passed to it and
  // then kept as the path.
  std::string pattern = (std::filesystem::temp_directory_path() / "capture-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code ignored;
  // Tests may leave read-only entries behind; make them removable first.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
    // perm_options::add only sets the owner's read, write and execute bits, so a read-only
    // subdirectory can be entered and emptied.
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(path_, ignored);
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream content;
  // The whole buffer is copied in binary mode, so CR LF and NUL bytes come back unchanged.
  content << in.rdbuf();
  return content.str();
}

void write_file(const std::filesystem::path& path, std::string_view content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  // The stream state is checked after the write, so a file that cannot be opened also throws here.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string read_gzip_file(const std::filesystem::path& path) {
  const std::string command = "gzip -dc '" + path.string() + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run gzip");
  std::string content;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) content.append(buffer, n);
  if (::pclose(pipe) != 0) throw std::runtime_error("gzip failed on " + path.string());
  return content;
}

WorkingDirectory::WorkingDirectory(const std::filesystem::path& directory)
    : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(directory);
}

WorkingDirectory::~WorkingDirectory() {
  std::error_code ignored;
  // Going back ignores errors, so the destructor does not throw.
  std::filesystem::current_path(previous_, ignored);
}

std::map<std::string, std::string> tree(const std::filesystem::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) {
      // Keys are paths relative to root. Directories and other non-regular entries are left out.
      files[std::filesystem::relative(entry.path(), root).string()] = read_file(entry.path());
    }
  }
  return files;
}

std::size_t record_count(const std::string& text) {
  std::size_t count = 0;
  // The search resumes two bytes past each CR LF, so each pair counts once. A piece after the last
  // CR LF is not counted: "a\r\nb" gives 1.
  for (std::size_t at = text.find("\r\n"); at != std::string::npos;
       at = text.find("\r\n", at + 2)) {
    ++count;
  }
  return count;
}

}  // namespace test_support
