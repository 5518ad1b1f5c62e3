#pragma once
// A sequential text input channel: the nuclide table file or the console.
//
// Input is read through a read-ahead buffer that holds only what is being looked at:
// blanks and skipped text are dropped as they pass, so memory stays bounded by the
// longest text a reader holds at once (an item, or a record for `next_record`), however
// long a line or the whole input is.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "textio/channel_file.h"
#include "textio/registry.h"

namespace textio {

inline constexpr int console_input_unit = unit::console_input;

// Makes the bytes of a buffer without setting them, so that only the pages that input is
// read into are touched: a console channel reads a few bytes into a buffer of 64 KiB.
template <class T>
struct UnsetBytesAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UnsetBytesAllocator<U>;
  };
  UnsetBytesAllocator() = default;
  template <class U>
  UnsetBytesAllocator(const UnsetBytesAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

// Bytes asked of the system by one read.
inline constexpr std::size_t default_read_size = std::size_t{1} << 16;
// Bytes of the buffer behind the buffered ones: the NUL that ends them and room to
// read eight bytes from any buffered byte or the NUL.
inline constexpr std::size_t buffer_slack = 8;
// The longest record `next_record` hands out; a longer one ends the run (66).
inline constexpr std::size_t max_record_length = std::size_t{1} << 20;

class InputChannel {
 public:
  // Connects `name` (relative to the working directory), creating a missing file empty.
  static InputChannel open_file(int unit, std::string_view name,
                                std::size_t read_size = default_read_size);
  // The same for a file that must exist: a missing one fails with diagnostic 30.
  static InputChannel open_existing_file(int unit, std::string_view name,
                                         std::size_t read_size = default_read_size);
  // An open file read on from where it stands, named `name` in diagnostics; the
  // descriptor is borrowed, not closed.
  static InputChannel on_descriptor(int unit, std::string name, int fd,
                                    std::size_t read_size = default_read_size);
  // The console input; the descriptor is borrowed, not closed.
  static InputChannel console(int fd = 0, std::string device = "/dev/stdin",
                              std::size_t read_size = default_read_size);
  // Text held in memory, read as the file `name` would be; `console` applies the
  // console's end-of-input line as well.
  static InputChannel from_text(int unit, std::string name, std::string_view text,
                                bool console = false);

  InputChannel(InputChannel&&) noexcept = default;
  InputChannel& operator=(InputChannel&&) noexcept = default;

  int unit() const { return unit_; }
  const std::string& file_name() const { return file_name_; }

  // The next record without its line end, valid until the next use of the channel;
  // none at the end of the input (which sets the end-of-file flag). A failed read ends
  // the run (39), and so does a record longer than `max_record_length` (66), which a
  // reader that goes on finds skipped.
  std::optional<std::string_view> next_record();

  // True when nothing is left to read behind the current position. Reads nothing
  // that a later record would miss.
  bool at_end_of_file();

  // Back to the first byte of the file, with the end-of-file flag cleared.
  void rewind();

  // Item-by-item reading, for the free-form reader. The unread bytes of the buffer
  // are [unread(), buffered_end()); bytes before the read position are gone at the
  // next `read_more`. A NUL byte always follows the buffered bytes, and at least
  // `buffer_slack` - 1 readable bytes follow it, so that a scan for digits or blanks
  // stops at the end without testing for it and may look at 8 bytes at once.

  // Starts the next record: false at the end of the input, which sets the end-of-file
  // flag, as does a console line holding nothing but Ctrl-Z. What a failed read left
  // of its record is skipped first.
  bool start_record() {
    // Mostly the channel stands at the start of a buffered file record.
    if (!end_of_file_ && !inside_record_ && begin_ < end_ && !console_) {
      inside_record_ = true;
      return true;
    }
    return start_record_with_checks();
  }
  // Skips what is left of the current record, its line end included.
  void skip_record();
  // Passes the line feed at `line_feed`, ending the current record.
  void pass_line_feed(const char* line_feed) {
    advance_to(line_feed + 1);
    ++line_;
    line_start_ = consumed_ + begin_;
    inside_record_ = false;
  }

  const char* unread() const { return buffer_.data() + begin_; }
  const char* buffered_end() const { return buffer_.data() + end_; }
  // Moves the read position to `position`, a byte of the buffer.
  void advance_to(const char* position) {
    begin_ = static_cast<std::size_t>(position - buffer_.data());
  }
  // Reads more of the input behind the unread bytes, which move to the front of the
  // buffer (so pointers into it must be taken anew); the buffer grows only when the
  // unread bytes fill it. False at the end of the input. A failed read ends the run (39).
  bool read_more();

  // The line of the current record and the column of one of its bytes in the buffer.
  std::uint64_t line() const { return line_; }
  std::uint64_t column_of(const char* byte) const {
    return consumed_ + static_cast<std::uint64_t>(byte - buffer_.data()) - line_start_ + 1;
  }

 private:
  InputChannel(int unit, std::string file_name, FileDescriptor file, bool console,
               std::size_t read_size);
  // A channel on text in memory holds all of it in its buffer, from the first byte on.
  bool in_memory() const { return file_.get() < 0; }
  bool start_record_with_checks();
  // Whether the console line starting at the read position holds nothing but Ctrl-Z.
  bool at_console_end_of_input();
  [[noreturn]] void fail_record_too_long();
  // Puts the NUL and the slack behind the buffered bytes.
  void end_buffered_bytes();

  int unit_;
  std::string file_name_;
  FileDescriptor file_;
  bool console_;
  std::size_t read_size_;
  bool end_of_file_ = false;
  bool inside_record_ = false;    // the read position is within a record, not at its start
  std::vector<char, UnsetBytesAllocator<char>> buffer_;  // the bytes read ahead, the NUL, the slack
  std::size_t begin_ = 0;         // the read position: first unread byte in buffer_
  std::size_t end_ = 0;           // one past the last byte read into buffer_
  std::uint64_t consumed_ = 0;    // bytes of the input before buffer_[0]
  std::uint64_t line_ = 1;        // line of the current record, from 1
  std::uint64_t line_start_ = 0;  // input offset of its first byte
};

}  // namespace textio
