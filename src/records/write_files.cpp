#include "capture/files.h"
#include "records/directory_lock.h"
#include "records/output_files.h"
#include "records/reaction_records.h"
#include "records/run_files.h"

namespace capture {

std::span<const OutputFile> output_files() {
  return records::output_files;
}

void write_files(const Result& result, const std::string& directory) {
  const records::ReactionFileNames names = records::ReactionFileNames::in(directory);
  const records::DirectoryLock lock(directory, records::output_file(records::FileId::sigma).unit,
                                    names[records::FileId::sigma]);
  records::ReactionChannels channels(names, 2, records::open_replacing);
  records::ReactionRecords writer(nullptr, channels);
  records::write_result(result, writer);
  channels.close();
}

}  // namespace capture
