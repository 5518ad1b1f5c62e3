#pragma once
// Writing a summary, put in place whole: a shard's stamp, the header and the rows. The
// summary of a whole batch holds no stamp, so that it stays a plain table; when its
// batch was given options that change the rows, "<summary>.stamp" beside it holds the
// stamp and the digest of the summary it stands for.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "batch/sha256.h"
#include "batch/shard_stamp.h"
#include "textio/output_channel.h"

namespace batch {

// "<summary>.stamp" beside the summary at `summary_path`.
std::filesystem::path summary_stamp_path(const std::filesystem::path& summary_path);

class SummaryWriter {
 public:
  // Begins the summary at `summary_path` under a temporary name: the stamp when it is a
  // shard's, then `header`. Failures end the batch, with diagnostics on channel `unit`
  // and `diagnostic_fd`.
  SummaryWriter(const std::filesystem::path& summary_path, const ShardStamp& stamp,
                std::string_view header, int unit, int diagnostic_fd = 2);

  void write_row(std::string_view row);

  // Puts the summary in place, durably. Around a whole batch's summary the stamp file
  // changes in the order that keeps it true whenever the writer dies: the stamp of a
  // batch given options goes in place before its summary, naming that summary's digest,
  // and an earlier batch's is removed after the summary of a batch given none; a stamp
  // file beside a summary of another digest stands for none.
  void close();

 private:
  void write_record(std::string_view record);
  // Whether a stamp file goes beside the summary: a whole batch's, given options.
  bool stamped() const { return stamp_.shard.count == 1 && !stamp_.options.empty(); }

  std::filesystem::path path_;
  ShardStamp stamp_;
  int unit_;
  int diagnostic_fd_;
  textio::OutputChannel channel_;
  Sha256 digest_;  // of the bytes written, kept only for a stamp file
};

// The stamp file beside the whole summary at `summary_path`, whose content is
// `summary_text`: nothing when there is none. One that is not a regular file, or holds a
// record longer than 1 MiB, ends the batch with diagnostic 30 or 66 on channel `unit`.
struct SummaryStamp {
  std::string stamp_record;  // its first record
  bool stands_for = false;   // whether it names the digest of `summary_text`
};
std::optional<SummaryStamp> read_summary_stamp(const std::filesystem::path& summary_path,
                                               std::string_view summary_text, int unit);

}  // namespace batch
