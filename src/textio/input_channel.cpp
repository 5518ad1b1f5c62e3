/*
 * Manages a read-ahead buffer over a descriptor or over text in memory. Unread bytes slide to the
 * front before each read, so passed text is dropped, and a NUL plus slack always follows the
 * buffered bytes. Records are found by searching for line feeds: a carriage return just before one
 * belongs to the line end, and on a console a line holding only Ctrl-Z ends the input. The read
 * position, line number and line start offset are shared by next_record, skip_record and the
 * item-by-item calls, and each failure throws an IoFailure at the place reached.
 */
#include "textio/input_channel.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "textio/io_failure.h"

namespace textio {
namespace {

constexpr char console_end_of_input = 26;  // Ctrl-Z alone on a console line

}  // namespace

// The read size is raised to at least 1, so from_text on empty text still gets a buffer with room
// for one byte before the slack.
InputChannel::InputChannel(int unit, std::string file_name, FileDescriptor file, bool console,
                           std::size_t read_size)
    : unit_(unit),
      file_name_(std::move(file_name)),
      file_(std::move(file)),
      console_(console),
      read_size_(std::max<std::size_t>(read_size, 1)),
      buffer_(read_size_ + buffer_slack) {
  // end_ is still 0 here, so the NUL and slack fill the first bytes; the allocator leaves all
  // other bytes unset.
  end_buffered_bytes();
}

void InputChannel::end_buffered_bytes() {
  // Stays within the buffer because the buffer always holds at least end_ plus buffer_slack bytes.
  std::fill_n(buffer_.begin() + static_cast<std::ptrdiff_t>(end_), buffer_slack, '\0');
}

InputChannel InputChannel::open_file(int unit, std::string_view name, std::size_t read_size) {
  std::string path = full_path(name);
  // With O_CREAT a missing file is created empty, so its first record request simply finds the end
  // of input.
  const int fd = open_channel_file(path, O_RDONLY | O_CREAT, unit);
  return InputChannel(unit, std::move(path), FileDescriptor(fd), false, read_size);
}

InputChannel InputChannel::on_descriptor(int unit, std::string name, int fd,
                                          std::size_t read_size) {
  return InputChannel(unit, std::move(name), FileDescriptor(fd, false), false, read_size);
}

InputChannel InputChannel::open_existing_file(int unit, std::string_view name,
                                              std::size_t read_size) {
  std::string path = full_path(name);
  const int fd = open_channel_file(path, O_RDONLY, unit);
  return InputChannel(unit, std::move(path), FileDescriptor(fd), false, read_size);
}

InputChannel InputChannel::console(int fd, std::string device, std::size_t read_size) {
  return InputChannel(console_input_unit, std::move(device), FileDescriptor(fd, false), true,
                      read_size);
}

InputChannel InputChannel::from_text(int unit, std::string name, std::string_view text,
                                     bool console) {
  // The buffer is sized to the text, which is copied whole; read_more returns false on such a
  // channel, so nothing is ever dropped and rewind can keep end_.
  InputChannel channel(unit, std::move(name), FileDescriptor(), console, text.size());
  std::copy(text.begin(), text.end(), channel.buffer_.begin());
  channel.end_ = text.size();
  channel.end_buffered_bytes();
  return channel;
}

bool InputChannel::read_more() {
  if (in_memory()) return false;
  // Drops the bytes before the read position: with begin_ 100 and end_ 150, 50 bytes move to the
  // front, consumed_ grows by 100 and end_ becomes 50, so column_of still counts from the start of
  // the input.
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    consumed_ += begin_;
    end_ -= begin_;
    begin_ = 0;
  }
  const std::size_t capacity = buffer_.size() - buffer_slack;
  // The buffer doubles only when the unread bytes fill its capacity, for example 65536 bytes grows
  // to 131072 plus the slack.
  if (end_ == capacity) buffer_.resize(2 * capacity + buffer_slack);
  const std::size_t wanted = std::min(read_size_, buffer_.size() - buffer_slack - end_);
  for (;;) {
    const ssize_t n = ::read(file_.get(), buffer_.data() + end_, wanted);
    if (n > 0) end_ += static_cast<std::size_t>(n);
    // The NUL is put back after every attempt, since a resize leaves unset bytes behind end_.
    end_buffered_bytes();
    if (n > 0) return true;
    if (n == 0) return false;
    // An interrupted read is retried; any other error throws diagnostic 39 at the current line and
    // column.
    if (errno != EINTR) {
      throw IoFailure(Diagnostic::ReadError, unit_, file_name_,
                      {line_, column_of(unread()), {}, false});
    }
  }
}

void InputChannel::skip_record() {
  for (;;) {
    // Only the unread bytes are searched; without a line feed they are all dropped before reading
    // on, so a long record costs no memory.
    const void* line_feed = std::memchr(unread(), '\n', end_ - begin_);
    if (line_feed != nullptr) {
      pass_line_feed(static_cast<const char*>(line_feed));
      return;
    }
    begin_ = end_;
    if (!read_more()) {
      inside_record_ = false;
      return;
    }
  }
}

bool InputChannel::at_console_end_of_input() {
  if (*unread() != console_end_of_input) return false;
  // Ctrl-Z, then the line end: LF, CR LF, or the end of the input (also behind CR).
  for (std::size_t ahead = 1;; ++ahead) {
    // read_more may move the bytes, but begin_ becomes 0 then, so begin_ + ahead still indexes the
    // same byte.
    if (begin_ + ahead == end_ && !read_more()) return true;
    const char c = buffer_[begin_ + ahead];
    if (c == '\n') return true;
    // A carriage return is allowed only right after Ctrl-Z: "\x1A\r\n" ends the input, "\x1A\r\r"
    // does not.
    if (c != '\r' || ahead == 2) return false;
  }
}

bool InputChannel::start_record_with_checks() {
  if (end_of_file_) return false;
  // Skips whatever a failed read left of its record before the next one starts.
  if (inside_record_) skip_record();
  if ((begin_ == end_ && !read_more()) || (console_ && at_console_end_of_input())) {
    end_of_file_ = true;
    return false;
  }
  inside_record_ = true;
  return true;
}

void InputChannel::fail_record_too_long() {
  const std::size_t shown = std::min(end_ - begin_, located_text_length);
  inside_record_ = true;  // what follows the failure starts at the next record
  throw IoFailure(Diagnostic::RecordTooLong, unit_, file_name_,
                  {line_, 1, std::string(unread(), shown), true});
}

std::optional<std::string_view> InputChannel::next_record() {
  if (end_of_file_) return std::nullopt;
  if (inside_record_) skip_record();
  std::size_t searched = begin_;
  const char* line_feed = nullptr;
  for (;;) {
    line_feed =
        static_cast<const char*>(std::memchr(buffer_.data() + searched, '\n', end_ - searched));
    if (line_feed != nullptr) break;
    // Beyond the longest record and the carriage return that may end it.
    if (end_ - begin_ > max_record_length + 1) fail_record_too_long();
    const std::size_t unread_before = end_ - begin_;
    if (!read_more()) break;
    searched = unread_before;  // read_more moved the unread bytes to the front
  }
  // Nothing buffered and no line feed means the input has ended; a last line without a line feed
  // is still handed out.
  if (line_feed == nullptr && begin_ == end_) {
    end_of_file_ = true;
    return std::nullopt;
  }
  const char* first = unread();
  const char* last = line_feed != nullptr ? line_feed : buffered_end();
  // A carriage return ending the line belongs to the line end, not to the record.
  if (last > first && last[-1] == '\r') --last;
  const std::string_view record(first, static_cast<std::size_t>(last - first));
  if (record.size() > max_record_length) fail_record_too_long();
  if (console_ && record.size() == 1 && record.front() == console_end_of_input) {
    end_of_file_ = true;
    return std::nullopt;
  }
  if (line_feed != nullptr) {
    pass_line_feed(line_feed);
  } else {
    // A last record with no line feed consumes everything buffered, so the next call finds the end
    // of the input.
    begin_ = end_;
  }
  return record;
}

bool InputChannel::at_end_of_file() {
  if (end_of_file_) return true;
  // Any bytes read here stay buffered, so a later record does not miss them.
  if (inside_record_) skip_record();
  if (begin_ < end_) return false;
  return !read_more();
}

void InputChannel::rewind() {
  // A pipe cannot go back: it fails where the reading stood.
  const InputLocation reached{line_, 1, {}, false};
  begin_ = 0;
  consumed_ = 0;
  line_ = 1;
  line_start_ = 0;
  inside_record_ = false;
  end_of_file_ = false;
  if (in_memory()) return;  // all of the text is still in the buffer
  if (::lseek(file_.get(), 0, SEEK_SET) < 0) {
    throw IoFailure(Diagnostic::ReadError, unit_, file_name_, reached);
  }
  // Emptying the buffer after the seek makes the next read_more refill it from the first byte.
  end_ = 0;
  end_buffered_bytes();
}

}  // namespace textio
