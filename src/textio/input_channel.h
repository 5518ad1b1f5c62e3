#pragma once
// A sequential text input channel: the nuclide table file or the console.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "textio/channel_file.h"

namespace textio {

inline constexpr int console_input_unit = -4;

class InputChannel {
 public:
  // Connects `name` (relative to the working directory), creating a missing file empty.
  static InputChannel open_file(int unit, std::string_view name);
  // The same for a file that must exist: a missing one fails with diagnostic 30.
  static InputChannel open_existing_file(int unit, std::string_view name);
  // The console input; the descriptor is borrowed, not closed.
  static InputChannel console(int fd = 0, std::string device = "/dev/stdin");
  // Text held in memory, read as the file `name` would be; `console` applies the
  // console's end-of-input line as well.
  static InputChannel from_text(int unit, std::string name, std::string text, bool console = false);

  InputChannel(InputChannel&&) noexcept = default;
  InputChannel& operator=(InputChannel&&) noexcept = default;

  int unit() const { return unit_; }
  const std::string& file_name() const { return file_name_; }

  // The next record without its line end, valid until the next call; none at the end
  // of the input (which sets the end-of-file flag). A failed read ends the run (39).
  std::optional<std::string_view> next_record();

  // True when nothing is left to read behind the current position. Reads nothing
  // that a later record would miss.
  bool at_end_of_file();

  // Back to the first byte of the file, with the end-of-file flag cleared.
  void rewind();

 private:
  InputChannel(int unit, std::string file_name, FileDescriptor file, bool console);
  bool in_memory() const { return file_.get() < 0; }
  // Reads more of the file behind the unread bytes; false at the end of the file.
  bool fill_buffer();

  int unit_;
  std::string file_name_;
  FileDescriptor file_;
  bool console_;
  bool end_of_file_ = false;
  std::string text_;  // the whole input of a channel on text in memory
  std::vector<char> buffer_;
  std::size_t begin_ = 0;  // first unread byte in buffer_
  std::size_t end_ = 0;    // one past the last byte read into buffer_
};

}  // namespace textio
