/*
 * Writes a finished result into a directory. It takes the directory's lock, opens each reaction
 * file for replacing, and replays the result through a record writer onto them. It then closes the
 * files and writes the run record from what the writer gathered.
 */
#include "capture/files.h"

#include <filesystem>

#include "core/output_files.h"
#include "records/band_file.h"
#include "records/directory_lock.h"
#include "records/reaction_records.h"
#include "records/run_files.h"
#include "records/run_record.h"

namespace capture {

std::span<const OutputFile> output_files() {
  return capture::detail::output_files;
}

void write_files(const Result& result, const std::string& directory) {
  const records::ReactionFileNames names = records::ReactionFileNames::in(directory);
  // The lock is a local, so it stays held until the function returns, over every file written
  // below.
  const records::DirectoryLock lock(
      directory, capture::detail::output_file(capture::detail::FileId::sigma).unit,
      names[capture::detail::FileId::sigma]);
  records::ReactionChannels channels(names, 2, records::open_replacing);
  records::ReactionRecords writer(nullptr, channels);
  // A console run's band belongs to the files this call replaces.
  std::error_code ignored;  // one that cannot go is left
  std::filesystem::remove(std::filesystem::path(directory) / records::band_file_name, ignored);
  capture::replay(result, writer);
  // The reaction files are closed before the run record is written, so the record comes last.
  channels.close();
  records::write_run_record(writer.run_record(),
                            (std::filesystem::path(directory) / run_record_name).string(), 2);
}

}  // namespace capture
