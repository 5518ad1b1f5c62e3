#pragma once
// The temporary directory a benchmark runs in: the nuclide table under the name the
// program reads, the typed answers, and the run's output files.

#include <cstdint>
#include <filesystem>
#include <string>

namespace bench {

class Workspace {
 public:
  // Lays down `table` (a plain or gzip-compressed table file) as "WS4_Beta4.txt";
  // with an empty `table`, the default table: made by `table_generator` when it is
  // given, else the compressed `fallback_table`.
  Workspace(const std::string& table, const std::string& table_generator,
            const std::string& fallback_table);
  ~Workspace();
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  const std::filesystem::path& directory() const { return directory_; }
  std::filesystem::path table() const { return directory_ / "WS4_Beta4.txt"; }
  std::uintmax_t table_bytes() const { return std::filesystem::file_size(table()); }
  // Where the table came from, for the report.
  const std::string& table_origin() const { return table_origin_; }

 private:
  std::filesystem::path directory_;
  std::string table_origin_;
};

}  // namespace bench
