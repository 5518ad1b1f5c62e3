/*
 * Reads nuclides and reactions written in notation, such as 48Ca, Ca48 or Ca-48, and builds the
 * names of nuclei and reactions for output. parse_nucleus splits a nuclide into digits and
 * letters, looks the symbol up and checks the mass number. parse_reaction splits at a plus sign or
 * the first blank and parses both sides. read_reaction falls back to reading four free-form
 * numbers when notation fails. Problems come back through an optional string pointer rather than
 * as exceptions.
 */
#include "capture/notation.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "nuclide/element_symbols.h"
#include "nuclide/whole_number.h"
#include "textio/free_form_reader.h"
#include "textio/input_channel.h"
#include "textio/excerpt.h"
#include "textio/shortest_number.h"
#include "textio/trimmed.h"

namespace capture {
namespace {

using textio::blanks;
using textio::trimmed;

// Casting to unsigned char keeps negative char values from reaching isdigit and isalpha, for which
// they are undefined.
bool is_digit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
bool is_letter(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// The leading run of characters of one kind, removed from `text`.
template <typename Kind>
std::string_view take_run(std::string_view& text, Kind kind) {
  // A run can be empty; the text is then left as it was.
  std::size_t length = 0;
  while (length < text.size() && kind(text[length])) ++length;
  const std::string_view run = text.substr(0, length);
  text.remove_prefix(length);
  return run;
}

// A null pointer means the caller wants no message.
void tell(std::string* problem, std::string message) {
  if (problem != nullptr) *problem = std::move(message);
}

std::string quoted(std::string_view text) {
  return textio::quoted_excerpt(text, '"');
}

}  // namespace

std::optional<Nucleus> parse_nucleus(std::string_view text, std::string* problem) {
  const std::string_view nuclide = trimmed(text);
  std::string_view rest = nuclide;
  // Two shapes are accepted: digits then letters (48Ca), or letters, an optional hyphen, then
  // digits (Ca48 or Ca-48).
  std::string_view digits = take_run(rest, is_digit);
  std::string_view letters;
  if (!digits.empty()) {
    letters = take_run(rest, is_letter);
  } else {
    letters = take_run(rest, is_letter);
    // Only one hyphen, and only after the letters: for 48-Ca the letters run is empty and the
    // nuclide is refused.
    if (!rest.empty() && rest.front() == '-') rest.remove_prefix(1);
    digits = take_run(rest, is_digit);
  }
  // A missing part, or text left over, as in 48Ca2, refuses the nuclide.
  if (digits.empty() || letters.empty() || !rest.empty()) {
    tell(problem, quoted(nuclide) +
                      " is not a nuclide: write its mass number and element symbol, as in 48Ca");
    return std::nullopt;
  }
  const std::optional<int> Z = nuclide::proton_number(letters);
  if (!Z) {
    tell(problem, "unknown element symbol " + quoted(letters) + " in " + quoted(nuclide) +
                      ": symbols run from H (Z = 1) to Ds (Z = 110)");
    return std::nullopt;
  }
  int A = 0;
  // The digits are known to be non-empty and all digits, so the only failure left is a value too
  // large for int; the message shows at most excerpt_length of the digits.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), A);
  if (error != std::errc()) {
    tell(problem,
         "mass number " + std::string(digits.substr(0, textio::excerpt_length)) +
             (digits.size() > textio::excerpt_length ? "..." : "") + " in " + quoted(nuclide) + " is too large");
    return std::nullopt;
  }
  // "1n" names the neutron, never nitrogen-1: refused as what it means.
  if (A == 1 && (letters == "n" || letters == "N")) {
    tell(problem, quoted(nuclide) +
                      " is the neutron, which has no notation: a reaction here is of two nuclei, "
                      "each of at least one proton (the proton is 1H)");
    return std::nullopt;
  }
  // Z is at least 1, so this also rejects a mass number 0.
  if (A < *Z) {
    tell(problem, "mass number " + std::to_string(A) + " in " + quoted(nuclide) +
                      " is below the proton number " + std::to_string(*Z) + " of " +
                      std::string(trimmed(nuclide::element_symbol(*Z))));
    return std::nullopt;
  }
  // A and Z come back as doubles, the form Reaction holds them in.
  return Nucleus{static_cast<double>(A), static_cast<double>(*Z)};
}

std::optional<Reaction> parse_reaction(std::string_view text, std::string* problem) {
  const std::string_view reaction = trimmed(text);
  // With a plus sign the second nuclide starts after it; without one the split is at the first
  // blank, and the second part starts at that blank, which parse_nucleus trims.
  std::size_t split = reaction.find('+');
  std::size_t second_start = split + 1;
  if (split == std::string_view::npos) {
    split = reaction.find_first_of(blanks);
    second_start = split;
  }
  // A second plus sign, as in 1H+2H+3H, is refused, as is a single word without any separator.
  if (split == std::string_view::npos ||
      reaction.find('+', second_start) != std::string_view::npos) {
    tell(problem,
         quoted(reaction) +
             " is not a reaction: write projectile and target, as in 48Ca 248Cm or 48Ca+248Cm");
    return std::nullopt;
  }
  // problem carries the message of whichever side fails first.
  const auto projectile = parse_nucleus(reaction.substr(0, split), problem);
  if (!projectile) return std::nullopt;
  const auto target = parse_nucleus(reaction.substr(second_start), problem);
  if (!target) return std::nullopt;
  return Reaction{projectile->A, projectile->Z, target->A, target->Z};
}

Reaction read_reaction(std::string_view text, std::string* notation_problem) {
  std::string problem;
  if (const auto reaction = parse_reaction(text, &problem)) return *reaction;
  // Whether the first word holds a letter, as notation does and numbers rarely do.
  const std::string_view word = text.substr(0, text.find_first_of(" \t,+"));
  // The notation message is passed on only when the first word holds a letter; otherwise the line
  // is read as the numbers A1 Z1 A2 Z2 without one.
  if (std::any_of(word.begin(), word.end(), is_letter)) tell(notation_problem, problem);
  // The line gets a CRLF ending and goes through an input channel, so it is read the same
  // free-form way as console input.
  auto console = textio::InputChannel::from_text(textio::console_input_unit, "(reaction line)",
                                                 std::string(text) + "\r\n", true);
  // Zero-initialized, so any number the reader leaves unset stays 0.
  std::array<double, 4> answer{};
  textio::read_free_form(console, answer);
  return {answer[0], answer[1], answer[2], answer[3]};
}

std::string nucleus_name(double A, double Z) {
  const std::string_view symbol = nuclide::element_symbol(Z);
  // A whole A of at least 1 with a whole Z whose symbol is not two blanks gives the mass number
  // and the symbol cut at its first blank; otherwise, for A = 48.5 and Z = 20, the name is
  // A48.5Z20.
  if (nuclide::is_whole(A) && A >= 1.0 && nuclide::is_whole(Z) && symbol != "  ") {
    return textio::shortest_number(A) + std::string(symbol.substr(0, symbol.find(' ')));
  }
  return "A" + textio::shortest_number(A) + "Z" + textio::shortest_number(Z);
}

std::string reaction_name(const Reaction& reaction) {
  return nucleus_name(reaction.A1, reaction.Z1) + "_" + nucleus_name(reaction.A2, reaction.Z2);
}

// The first occurrence keeps the bare name; the third becomes name_3.
std::string repeated_name(const std::string& name, int occurrence) {
  return occurrence == 1 ? name : name + "_" + std::to_string(occurrence);
}

}  // namespace capture
