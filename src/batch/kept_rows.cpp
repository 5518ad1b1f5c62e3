#include "batch/kept_rows.h"

#include "batch/summary_records.h"

namespace batch {
namespace {

bool ran_to_an_end(const std::string& end) {
  return end == "complete" || end == "shallow pocket";
}

bool holds_every_file(const std::filesystem::path& directory,
                      const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(directory / file, error)) return false;
  }
  return true;
}

}  // namespace

std::map<std::size_t, std::string> rows_to_keep(const std::vector<ReactionLine>& lines,
                                                const std::vector<std::string>& names,
                                                const std::vector<std::size_t>& chosen,
                                                const std::map<int, std::string>& earlier,
                                                const std::filesystem::path& out,
                                                const std::vector<std::string>& files) {
  std::map<std::size_t, std::string> kept;
  for (const std::size_t i : chosen) {
    const ReactionLine& line = lines[i];
    const auto row = earlier.find(line.number);
    if (row == earlier.end() || !line.reaction) continue;
    const std::vector<std::string> fields = csv_fields(row->second);
    if (fields.size() < 3 || fields[1] != names[i] || !ran_to_an_end(fields[2]) ||
        !holds_every_file(out / names[i], files)) {
      continue;
    }
    kept.emplace(i, row->second);
  }
  return kept;
}

}  // namespace batch
