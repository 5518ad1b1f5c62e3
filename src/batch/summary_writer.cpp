/*
 * SummaryWriter streams a summary's records into a replacing OutputChannel. For a whole batch
 * given options it also hashes them with Sha256, and close() writes that digest into the stamp
 * file beside the summary. read_summary_stamp reads the stamp file back and checks its digest
 * against a summary's text.
 */
#include "batch/summary_writer.h"

#include <system_error>
#include <vector>

#include "textio/channel_file.h"
#include "textio/csv.h"
#include "textio/regular_file.h"

namespace batch {
namespace {

std::string digest_record(std::string_view summary_sha256) {
  return "# summary sha256 " + std::string(summary_sha256);
}

}  // namespace

std::filesystem::path summary_stamp_path(const std::filesystem::path& summary_path) {
  std::filesystem::path path = summary_path;
  path += ".stamp";
  return path;
}

SummaryWriter::SummaryWriter(const std::filesystem::path& summary_path, const ShardStamp& stamp,
                             std::string_view header, int unit, int diagnostic_fd)
    : path_(summary_path),
      stamp_(stamp),
      unit_(unit),
      diagnostic_fd_(diagnostic_fd),
      channel_(textio::OutputChannel::replacing(unit, summary_path.string(),
                                                textio::OutputChannel::Replacement::Durable,
                                                diagnostic_fd)) {
  // Only a shard's summary carries its stamp as its first record; a whole batch's stays a plain
  // table.
  if (stamp.shard.count > 1) write_record(stamp_record(stamp));
  write_record(header);
}

void SummaryWriter::write_row(std::string_view row) {
  write_record(row);
}

void SummaryWriter::write_record(std::string_view record) {
  channel_.write_record(record);
  if (!stamped()) return;
  // The digest covers each record and its end, the same bytes as the file, so it matches the
  // digest read_summary_stamp takes of the whole summary text.
  digest_.update(record);
  digest_.update(textio::record_end);
}

void SummaryWriter::close() {
  const std::filesystem::path stamp_path = summary_stamp_path(path_);
  // The stamp file goes in place before the summary. If the writer dies in between, the stamp
  // names a digest the old summary does not have, so it stands for nothing.
  if (stamped()) {
    auto stamp_file = textio::OutputChannel::replacing(
        unit_, stamp_path.string(), textio::OutputChannel::Replacement::Durable, diagnostic_fd_);
    stamp_file.write_record(stamp_record(stamp_));
    stamp_file.write_record(digest_record(digest_.hex_digest()));
    stamp_file.close();
  }
  channel_.close();
  // An earlier batch's stamp file is removed only after this summary is in place.
  if (stamp_.shard.count == 1 && !stamped()) {
    std::error_code ignored;  // one left behind names another digest: it stands for nothing
    std::filesystem::remove(stamp_path, ignored);
  }
}

std::optional<SummaryStamp> read_summary_stamp(const std::filesystem::path& summary_path,
                                               std::string_view summary_text, int unit) {
  const std::optional<std::string> text =
      textio::read_regular_file(textio::full_path(summary_stamp_path(summary_path).string()), unit);
  if (!text) return std::nullopt;
  SummaryStamp stamp;
  const auto records = textio::csv_records(*text);
  // A stamp file without exactly two records still yields a stamp, with an empty stamp_record and
  // stands_for false.
  if (records && records->size() == 2) {
    Sha256 digest;
    digest.update(summary_text);
    stamp.stamp_record = (*records)[0];
    stamp.stands_for = (*records)[1] == digest_record(digest.hex_digest());
  }
  return stamp;
}

}  // namespace batch
