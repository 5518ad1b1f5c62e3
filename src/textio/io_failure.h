#pragma once
// A diagnostic that names a channel and its file (capture::Error's channel form), and
// for a failed read, where in the file it failed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "capture/error.h"
#include "textio/diagnostic.h"
#include "textio/excerpt.h"

namespace textio {

// Where a read failed: the line and the column (both from 1, the column counted in
// bytes) of the offending item and the item's first bytes, or of the place where the
// input ended or could not be read further (no text then).
struct InputLocation {
  std::uint64_t line = 1;
  std::uint64_t column = 1;
  std::string text;
  bool text_cut = false;  // the item goes on beyond `text`
};

// At most this many bytes of an offending item are kept for its location.
inline constexpr std::size_t located_text_length = excerpt_length;

// A failed read or write on a channel. Like every capture::Error it ends the run: caught
// once at the top, which reports it, closes every channel and exits with `number()` as
// status.
class IoFailure : public capture::Error {
 public:
  IoFailure(Diagnostic number, int unit, std::string file);
  // A failed read, with the place in the file where it failed.
  IoFailure(Diagnostic number, int unit, std::string file, InputLocation location);
  int unit() const { return unit_; }
  const std::string& file() const { return file_; }
  const std::optional<InputLocation>& location() const { return location_; }

 private:
  int unit_;
  std::string file_;
  std::optional<InputLocation> location_;
};

// Where in its file a failed read failed; null for any other failure.
const InputLocation* location_of(const capture::Error& failure);

// The line that follows the diagnostic of a failed read on the standard error stream,
// without its line end, for example
//   capture: at line 5000, column 7 of /work/WS4_Beta4.txt: 'Ca'
// The text is quoted as quoted_excerpt quotes it. Empty for any other failure.
std::string location_line(const capture::Error& failure);
// The same for a location that the caller places in `file` itself.
std::string location_line(Diagnostic number, const InputLocation& location, std::string_view file);

}  // namespace textio
