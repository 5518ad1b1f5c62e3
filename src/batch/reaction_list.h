#pragma once
// The reactions list of a batch: one reaction per line, "A1 Z1 A2 Z2" or in nuclide
// notation, "48Ca 248Cm" or "48Ca + 248Cm".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/reaction.h"

namespace batch {

// Channel number of the reactions list, shown in its diagnostics; no run uses it.
inline constexpr int reactions_unit = 2;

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

// Every line that is not blank once a '#' and what follows it are removed, in file
// order, each read as nuclide notation (capture/notation.h) or else by read_reaction.
// A missing or unreadable list ends the batch with capture::Error.
std::vector<ReactionLine> read_reaction_list(const std::string& path);

}  // namespace batch
