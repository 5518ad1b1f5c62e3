#include "capture/files.h"
#include "records/output_files.h"
#include "records/reaction_records.h"
#include "records/run_files.h"

namespace capture {

std::span<const OutputFile> output_files() { return records::output_files; }

void write_files(const Result& result, const std::string& directory) {
  records::ReactionChannels channels(records::ReactionFileNames::in(directory), 2);
  records::ReactionRecords writer(nullptr, channels);
  records::write_result(result, writer);
  channels.close();
}

}  // namespace capture
