#include "textio/input_channel.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "textio/io_failure.h"

namespace textio {
namespace {

constexpr std::size_t initial_buffer_size = std::size_t{1} << 16;
constexpr char console_end_of_input = 26;  // Ctrl-Z alone on a console line

}  // namespace

InputChannel::InputChannel(int unit, std::string file_name, FileDescriptor file, bool console)
    : unit_(unit),
      file_name_(std::move(file_name)),
      file_(std::move(file)),
      console_(console),
      buffer_(initial_buffer_size) {}

InputChannel InputChannel::open_file(int unit, std::string_view name) {
  std::string path = full_path(name);
  const int fd = open_channel_file(path, O_RDONLY | O_CREAT, unit);
  return InputChannel(unit, std::move(path), FileDescriptor(fd), false);
}

InputChannel InputChannel::open_existing_file(int unit, std::string_view name) {
  std::string path = full_path(name);
  const int fd = open_channel_file(path, O_RDONLY, unit);
  return InputChannel(unit, std::move(path), FileDescriptor(fd), false);
}

InputChannel InputChannel::console(int fd, std::string device) {
  return InputChannel(console_input_unit, std::move(device), FileDescriptor(fd, false), true);
}

InputChannel InputChannel::from_text(int unit, std::string name, std::string text, bool console) {
  InputChannel channel(unit, std::move(name), FileDescriptor(), console);
  channel.text_ = std::move(text);
  channel.rewind();
  return channel;
}

bool InputChannel::fill_buffer() {
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (in_memory()) return false;
  if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
  for (;;) {
    const ssize_t n = ::read(file_.get(), buffer_.data() + end_, buffer_.size() - end_);
    if (n > 0) {
      end_ += static_cast<std::size_t>(n);
      return true;
    }
    if (n == 0) return false;
    if (errno != EINTR) throw IoFailure(Diagnostic::ReadError, unit_, file_name_);
  }
}

std::optional<std::string_view> InputChannel::next_record() {
  if (end_of_file_) return std::nullopt;
  std::size_t searched = begin_;
  const char* line_feed = nullptr;
  for (;;) {
    line_feed = static_cast<const char*>(
        std::memchr(buffer_.data() + searched, '\n', end_ - searched));
    if (line_feed != nullptr) break;
    const std::size_t unread_before = end_ - begin_;
    if (!fill_buffer()) break;
    searched = unread_before;  // fill_buffer moved the unread bytes to the front
  }
  if (line_feed == nullptr && begin_ == end_) {
    end_of_file_ = true;
    return std::nullopt;
  }
  const char* first = buffer_.data() + begin_;
  const char* last = line_feed != nullptr ? line_feed : buffer_.data() + end_;
  begin_ = static_cast<std::size_t>(last - buffer_.data()) + (line_feed != nullptr ? 1 : 0);
  // A carriage return ending the line belongs to the line end, not to the record.
  if (last > first && last[-1] == '\r') --last;
  std::string_view record(first, static_cast<std::size_t>(last - first));
  if (console_ && record.size() == 1 && record.front() == console_end_of_input) {
    end_of_file_ = true;
    return std::nullopt;
  }
  return record;
}

bool InputChannel::at_end_of_file() {
  if (end_of_file_) return true;
  if (begin_ < end_) return false;
  return !fill_buffer();
}

void InputChannel::rewind() {
  begin_ = 0;
  end_ = 0;
  end_of_file_ = false;
  if (in_memory()) {
    buffer_.assign(text_.begin(), text_.end());
    end_ = buffer_.size();
    return;
  }
  if (::lseek(file_.get(), 0, SEEK_SET) < 0) throw IoFailure(Diagnostic::ReadError, unit_, file_name_);
}

}  // namespace textio
