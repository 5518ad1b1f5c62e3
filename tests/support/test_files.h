#pragma once
// Temporary directories and whole-file reads and writes for tests.

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace test_support {

// A fresh directory under the system's temporary directory, removed with its content.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, std::string_view content);
// Every regular file under `root` by relative path, with its content.
std::map<std::string, std::string> tree(const std::filesystem::path& root);
// The CR LF records of a text.
std::size_t record_count(const std::string& text);

// A gzip-compressed file's content (through the gzip program).
std::string read_gzip_file(const std::filesystem::path& path);

// Makes the working directory `directory` for its lifetime.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::filesystem::path& directory);
  ~WorkingDirectory();
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace test_support
