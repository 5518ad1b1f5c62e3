/*
 * Narrows the rows an earlier batch left to those --resume may keep, reading a row's second field
 * as its reaction directory and its third as how it ended. A row survives only when it ended
 * complete or with a shallow pocket and its directory holds exactly the selected files.
 */
#include "batch/kept_rows.h"

#include <algorithm>
#include <vector>

#include "batch/reaction_job.h"
#include "textio/csv.h"

namespace batch {
namespace {

bool ran_to_an_end(const std::string& end) {
  return end == "complete" || end == "shallow pocket";
}

// Whether the directory holds the files `kept` as regular files and none of the others
// a reaction may write, as a run that keeps `kept` leaves it.
bool holds_the_kept_files(const std::filesystem::path& directory, const FileSelection& kept) {
  // Every file a reaction may write is checked: a wanted one must be a regular file itself, since
  // symlink_status does not follow links, and an unwanted one must be absent, even as a dangling
  // link.
  const std::vector<std::string> all = kept_file_names(FileSelection{});
  const std::vector<std::string> wanted = kept_file_names(kept);
  for (const std::string& file : all) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(directory / file, error);
    const bool wanted_here = std::find(wanted.begin(), wanted.end(), file) != wanted.end();
    if (wanted_here ? !std::filesystem::is_regular_file(status)
                    : std::filesystem::exists(status)) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::map<int, std::string> rows_to_keep(const std::map<int, std::string>& earlier,
                                        const std::filesystem::path& out,
                                        const FileSelection& files) {
  std::map<int, std::string> kept;
  for (const auto& [number, row] : earlier) {
    const std::vector<textio::CsvField> fields = textio::csv_fields(row);
    // A row with fewer than three fields is dropped.
    if (fields.size() < 3 || !ran_to_an_end(fields[2].text) ||
        !holds_the_kept_files(out / fields[1].text, files)) {
      continue;
    }
    kept.emplace(number, row);
  }
  return kept;
}

bool row_is_for(const std::string& row, const std::string& name) {
  const std::vector<textio::CsvField> fields = textio::csv_fields(row);
  return fields.size() >= 2 && fields[1].text == name;
}

}  // namespace batch
