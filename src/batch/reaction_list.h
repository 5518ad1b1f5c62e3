#pragma once
// The reactions list of a batch: one reaction per line, "A1 Z1 A2 Z2" or in nuclide
// notation, "48Ca 248Cm" or "48Ca + 248Cm".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/scratch_file.h"
#include "capture/reaction.h"
#include "textio/input_channel.h"

namespace batch {

// Channel number of the reactions list (registry.h); no run uses it.
inline constexpr int reactions_unit = textio::unit::reactions;

// A line of the list that holds something other than a comment.
struct ReactionLine {
  int number = 0;                             // line number in the file, from 1
  std::string text;                           // the line without its comment and surrounding blanks
  std::optional<capture::Reaction> reaction;  // empty when the line holds no reaction
  int diagnostic = 0;                         // when empty: why, and the diagnostic line to report
  std::string message;
  std::string location;  // and the line after it: where in the list the read failed
  // When the line's first word holds a letter, so that nuclide notation was perhaps
  // meant: why the notation was not read, a line to report after those two.
  std::string notation_problem;
};

// The reaction on one line, read by the console's own reader as if the line were all of
// the console input: the same separators, null values, repeat counts and slash, and the
// rest of the line skipped. A line that ends before the fourth number fails with
// diagnostic 24, like a console that closes.
capture::Reaction read_reaction(std::string_view line);

// The reactions list, read once from its file, which may be a pipe: its bytes go to a
// scratch copy as they are read, and into its digest, so that its lines can be gone
// through more than once, and memory stays the same however long the list is.
class ReactionList {
 public:
  // Reads the whole list. A missing or unreadable list ends the batch with
  // capture::Error on channel `reactions_unit`.
  explicit ReactionList(const std::string& path);

  // The SHA-256 digest of the bytes read, as sha256sum prints it.
  const std::string& sha256() const { return sha256_; }

  // The lines of the list from the first on. One reader at a time: a new one starts
  // again from the first line.
  class Reader {
   public:
    // The next line that is not blank once a '#' and what follows it are removed, read
    // as nuclide notation (capture/notation.h) or else by read_reaction; none at the
    // end. A line longer than textio::max_record_length holds no reaction: diagnostic
    // 66, with its first bytes as its text.
    std::optional<ReactionLine> next();

   private:
    friend class ReactionList;
    explicit Reader(textio::InputChannel channel) : channel_(std::move(channel)) {}
    textio::InputChannel channel_;
    int number_ = 0;
  };
  Reader lines() const;

 private:
  std::string path_;  // the full path, for diagnostics
  ScratchFile copy_;
  std::string sha256_;
};

}  // namespace batch
