#include "textio/output_channel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <optional>

#include "textio/field_rendering.h"
#include "textio/io_failure.h"

namespace textio {
namespace {

constexpr std::size_t flush_threshold = std::size_t{1} << 16;
// Room for the records before a flush and the one that passes the threshold, taken at the
// first record: a buffer grown by copies would touch twice the memory, and fresh pages
// cost more than the copying itself. Pages of it that no record reaches are never touched.
constexpr std::size_t pending_room = flush_threshold + 4096;

// Writes all of `data` at the file offset, or from `at` on without moving the offset.
bool write_all(int fd, std::string_view data, std::optional<off_t> at = std::nullopt) {
  while (!data.empty()) {
    const ssize_t n = at ? ::pwrite(fd, data.data(), data.size(), *at)
                         : ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
    if (at) *at += n;
  }
  return true;
}

// Hands the directory entry of `path`, a full path, to the disk. A file system that
// cannot sync a directory has nothing more to give, so a failure is let pass.
void sync_directory_of(const std::string& path) {
  const std::string directory = path.substr(0, std::max<std::size_t>(path.rfind('/'), 1));
  const FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

// Where a replacing channel writes until it closes.
std::string partial_path(std::string_view path) {
  return std::string(path) + ".partial";
}

}  // namespace

OutputChannel::OutputChannel(int unit, std::string file_name, FileDescriptor file,
                             bool flush_each_record, int diagnostic_fd)
    : unit_(unit),
      file_name_(std::move(file_name)),
      file_(std::move(file)),
      flush_each_record_(flush_each_record),
      diagnostic_fd_(diagnostic_fd) {}

OutputChannel OutputChannel::open_file(int unit, std::string_view name, int diagnostic_fd) {
  std::string path = full_path(name);
  const int fd = open_channel_file(path, O_WRONLY | O_CREAT, unit);
  return OutputChannel(unit, std::move(path), FileDescriptor(fd), false, diagnostic_fd);
}

OutputChannel OutputChannel::replacing(int unit, std::string_view name, Replacement replacement,
                                      int diagnostic_fd) {
  std::string path = full_path(name);
  std::string temporary = partial_path(path);
  ::unlink(temporary.c_str());  // left by a killed writer
  int fd;
  try {
    fd = open_channel_file(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, unit);
  } catch (const IoFailure& failure) {
    throw IoFailure(static_cast<Diagnostic>(failure.number()), unit, path);
  }
  OutputChannel channel(unit, std::move(path), FileDescriptor(fd), false, diagnostic_fd);
  channel.temporary_ = std::move(temporary);
  channel.replacement_ = replacement;
  return channel;
}

OutputChannel OutputChannel::console(int fd, std::string device, int diagnostic_fd) {
  OutputChannel channel(console_output_unit, std::move(device), FileDescriptor(fd, false), true,
                        diagnostic_fd);
  channel.truncate_pending_ = false;
  return channel;
}

OutputChannel OutputChannel::in_memory(int unit, std::string name, std::string& content,
                                      std::size_t capacity, int diagnostic_fd) {
  OutputChannel channel(unit, std::move(name), FileDescriptor(), false, diagnostic_fd);
  channel.memory_ = &content;
  channel.memory_capacity_ = capacity;
  return channel;
}

OutputChannel::~OutputChannel() {
  if (file_.get() < 0 && memory_ == nullptr) return;
  if (!pending_.empty()) write_out(pending_);
  if (temporary_.empty()) return;
  file_.close();
  if (replacement_ == Replacement::Always && replaces_earlier_file()) {
    ::rename(temporary_.c_str(), file_name_.c_str());
  } else {
    ::unlink(temporary_.c_str());
  }
}

bool OutputChannel::replaces_earlier_file() const {
  // Like a file written in place, one that received nothing keeps its earlier content,
  // and is there, empty, when there was none.
  struct stat earlier;
  return !truncate_pending_ || ::lstat(file_name_.c_str(), &earlier) != 0;
}

bool OutputChannel::write_out(std::string_view data) {
  if (memory_ == nullptr) return write_all(file_.get(), data);
  const std::size_t room = memory_capacity_ - std::min(memory_capacity_, memory_->size());
  memory_->append(data.substr(0, room));
  return data.size() <= room;
}

void OutputChannel::fail_write() const {
  throw IoFailure(Diagnostic::WriteError, unit_, file_name_);
}

std::optional<off_t> OutputChannel::size_to_cut() const {
  // Only regular files can be cut; a replacing channel's new file is empty already.
  struct stat status;
  if (!temporary_.empty() || file_.get() < 0 || ::fstat(file_.get(), &status) != 0 ||
      !S_ISREG(status.st_mode)) {
    return std::nullopt;
  }
  return status.st_size;
}

void OutputChannel::discard_earlier_content() {
  if (!truncate_pending_) return;
  if (memory_ != nullptr) {
    memory_->clear();
  } else if (size_to_cut() && ::ftruncate(file_.get(), 0) != 0) {
    fail_write();
  }
  truncate_pending_ = false;
}

void OutputChannel::begin_replacing(std::string_view first_record) {
  if (memory_ != nullptr) {
    discard_earlier_content();
    return;
  }
  truncate_pending_ = false;
  const std::optional<off_t> earlier_size = size_to_cut();
  if (!earlier_size || *earlier_size == 0) return;  // nothing to cut
  // The file is cut to the length of its first record, then the record is written over
  // what is left and written again with the records after it: cut to nothing, a file
  // system would free the block the records are about to take, and freeing blocks can
  // cost a round trip to the disk each. Cut first, the file holds at every instant the
  // beginning of the earlier file or this record, never the one over the other, should
  // the run be killed between the two calls; one write of a record within a page is not
  // split by a signal. An earlier file shorter than the record, or a record that does not
  // go in, is cut to nothing.
  const auto length = static_cast<off_t>(first_record.size());
  if (*earlier_size >= length && ::ftruncate(file_.get(), length) == 0 &&
      write_all(file_.get(), first_record, 0)) {
    return;
  }
  if (::ftruncate(file_.get(), 0) != 0) fail_write();
}

void OutputChannel::write_record(std::string_view characters) {
  if (!flush_each_record_ && pending_.capacity() < pending_room) pending_.reserve(pending_room);
  const std::size_t record_start = pending_.size();
  pending_ += characters;
  pending_ += record_end;
  if (truncate_pending_) begin_replacing(std::string_view(pending_).substr(record_start));
  if (flush_each_record_ || pending_.size() >= flush_threshold) flush();
}

void OutputChannel::write_records(std::string_view records, std::size_t record_size) {
  if (flush_each_record_) {
    for (; !records.empty(); records.remove_prefix(record_size)) {
      write_record(records.substr(0, record_size - record_end.size()));
    }
    return;
  }
  if (!records.empty() && truncate_pending_) begin_replacing(records.substr(0, record_size));
  if (pending_.capacity() < pending_room) pending_.reserve(pending_room);
  while (!records.empty()) {
    // write_record hands the records over once one of them takes the buffer to the
    // threshold: as many records go in at once.
    const std::size_t room = flush_threshold - std::min(flush_threshold, pending_.size());
    const std::size_t count = std::max<std::size_t>(1, (room + record_size - 1) / record_size);
    const std::string_view taken = records.substr(0, count * record_size);
    pending_ += taken;
    records.remove_prefix(taken.size());
    if (pending_.size() >= flush_threshold) flush();
  }
}

void OutputChannel::flush() {
  if (pending_.empty()) return;
  const bool written = write_out(pending_);
  pending_.clear();
  if (!written) fail_write();
}

void OutputChannel::close() {
  if (file_.get() < 0 && memory_ == nullptr) return;
  flush();
  if (memory_ != nullptr) return;
  // A durable replacement is on the disk before its name is, and its name before the
  // channel is done: a crash of the machine leaves the earlier file or this one whole.
  const bool durable = !temporary_.empty() && replacement_ == Replacement::Durable;
  if (durable && ::fsync(file_.get()) != 0) fail_write();
  if (!file_.close()) fail_write();
  if (temporary_.empty()) return;
  if (!replaces_earlier_file()) {
    ::unlink(temporary_.c_str());
    return;
  }
  if (::rename(temporary_.c_str(), file_name_.c_str()) != 0) fail_write();
  if (durable) sync_directory_of(file_name_);
}

void write_standard_output(std::string_view text) {
  if (!write_all(1, text)) {
    throw IoFailure(Diagnostic::WriteError, console_output_unit, "/dev/stdout");
  }
}

void OutputChannel::report_conversion_error() const {
  write_diagnostic(diagnostic_fd_,
                   diagnostic_line(Diagnostic::OutputConversion, false, unit_, file_name_));
}

std::optional<std::int16_t> truncate_to_int16(double x) {
  const double whole = std::trunc(x);
  if (!(whole >= -32768.0 && whole <= 32767.0)) return std::nullopt;
  return static_cast<std::int16_t>(whole);
}

namespace {

constexpr int free_form_columns = 80;
constexpr int int16_item_width = 7;

// Assembles one free-form record item by item.
class FreeFormRecord {
 public:
  explicit FreeFormRecord(OutputChannel& channel)
      : channel_(channel), record_(channel.scratch()) {
    record_.clear();
  }

  void add(const Int16Item& item) {
    if (columns_left() < int16_item_width) start_new_record();
    if (item.value) {
      render_integer(record_, *item.value, int16_item_width);
    } else {
      record_.append(int16_item_width, '*');
      conversion_failed_ = true;
    }
    leading_blank_ = false;
    previous_was_number_ = true;
  }

  void add(std::string_view text) {
    if (leading_blank_ || previous_was_number_) {
      // A number may have filled the record: the blank then opens the next one.
      if (columns_left() == 0) start_new_record();
      record_ += ' ';
    }
    leading_blank_ = false;
    previous_was_number_ = false;
    while (static_cast<int>(text.size()) > columns_left()) {
      const auto fitting = static_cast<std::size_t>(columns_left());
      record_ += text.substr(0, fitting);
      text.remove_prefix(fitting);
      start_new_record();
    }
    record_ += text;
  }

  void finish() {
    if (leading_blank_) record_ += ' ';
    channel_.write_record(record_);
    if (conversion_failed_) channel_.report_conversion_error();
  }

 private:
  int columns_left() const { return free_form_columns - static_cast<int>(record_.size()); }

  void start_new_record() {
    channel_.write_record(record_);
    record_.clear();
  }

  OutputChannel& channel_;
  std::string& record_;
  bool leading_blank_ = true;
  bool previous_was_number_ = false;
  bool conversion_failed_ = false;
};

}  // namespace

void write_free_form(OutputChannel& channel, std::initializer_list<FreeFormItem> items) {
  FreeFormRecord record(channel);
  for (const FreeFormItem& item : items) {
    std::visit([&record](const auto& value) { record.add(value); }, item);
  }
  record.finish();
}

}  // namespace textio
