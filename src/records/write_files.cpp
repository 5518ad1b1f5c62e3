#include "capture/files.h"
#include "records/reaction_records.h"
#include "records/run_files.h"

namespace capture {

void write_files(const Result& result, const std::string& directory) {
  records::ReactionChannels channels(records::ReactionFileNames::in(directory), 2);
  records::ReactionRecords writer(nullptr, channels);
  records::write_result(result, writer);
  channels.close();
}

}  // namespace capture
