#include "batch/reaction_list.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

#include "batch/read_once.h"
#include "capture/notation.h"
#include "textio/free_form_reader.h"
#include "textio/input_channel.h"
#include "textio/io_failure.h"
#include "textio/trimmed.h"

namespace batch {
namespace {

constexpr std::string_view line_name = "(reaction line)";

// The failure of reading `text`, a part of a list line, placed in the list: line
// `number`, columns counted from the start of the line.
std::string location_in_list(const capture::Error& failure, std::string_view record,
                             std::string_view text, int number, const std::string& list) {
  if (!textio::location_of(failure)) return {};
  textio::InputLocation location = *textio::location_of(failure);
  const auto offset = static_cast<std::uint64_t>(text.data() - record.data());
  // Read as the whole console input, the text ends where the line's reaction ends.
  location.column = offset + (failure.number() == static_cast<int>(textio::Diagnostic::EndOfFile)
                                  ? text.size() + 1
                                  : location.column);
  location.line = static_cast<std::uint64_t>(number);
  return textio::location_line(static_cast<textio::Diagnostic>(failure.number()), location, list);
}

std::string_view without_comment(std::string_view line) {
  return textio::trimmed(line.substr(0, line.find('#')));
}

// Whether the first word of a line holds a letter, as nuclide notation does and numbers
// rarely do.
bool first_word_has_letter(std::string_view text) {
  const std::string_view word = text.substr(0, text.find_first_of(" \t,+"));
  return std::any_of(word.begin(), word.end(),
                     [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

// The reaction of a line that is not blank: `text` is `record` without its comment.
ReactionLine read_line(std::string_view record, std::string_view text, int number,
                       const std::string& list) {
  ReactionLine line;
  line.number = number;
  line.text = text;
  std::string notation_problem;
  if (const auto reaction = capture::parse_reaction(text, &notation_problem)) {
    line.reaction = *reaction;
    return line;
  }
  try {
    line.reaction = read_reaction(text);
  } catch (const capture::Error& failure) {
    line.diagnostic = failure.number();
    line.message = textio::diagnostic_line(static_cast<textio::Diagnostic>(failure.number()),
                                           true, reactions_unit, list);
    if (first_word_has_letter(text)) line.notation_problem = "capture: " + notation_problem;
    line.location = location_in_list(failure, record, text, number, list);
  }
  return line;
}

// A line too long to read fails by itself, shown by its first bytes.
ReactionLine overlong_line(const textio::IoFailure& failure, int number) {
  ReactionLine line;
  line.number = number;
  line.text = textio::location_of(failure)->text;
  line.diagnostic = failure.number();
  line.message = failure.what();
  line.location = textio::location_line(failure);
  return line;
}

}  // namespace

capture::Reaction read_reaction(std::string_view line) {
  // The line as the console would hold it: one record and its line end.
  auto console = textio::InputChannel::from_text(textio::console_input_unit,
                                                 std::string(line_name),
                                                 std::string(line) + "\r\n", true);
  std::array<double, 4> answer{};
  textio::read_free_form(console, answer);
  return {answer[0], answer[1], answer[2], answer[3]};
}

ReactionList::ReactionList(const std::string& path)
    : path_(textio::full_path(path)), copy_(reactions_unit) {
  sha256_ = read_digesting(path_, reactions_unit,
                           [this](std::string_view bytes) { copy_.write(bytes); });
}

ReactionList::Reader ReactionList::lines() const {
  return Reader(textio::InputChannel::on_descriptor(reactions_unit, path_, copy_.rewound()));
}

std::optional<ReactionLine> ReactionList::Reader::next() {
  for (;;) {
    std::optional<std::string_view> record;
    try {
      record = channel_.next_record();
    } catch (const textio::IoFailure& failure) {
      if (failure.number() != static_cast<int>(textio::Diagnostic::RecordTooLong)) throw;
      return overlong_line(failure, ++number_);
    }
    if (!record) return std::nullopt;
    ++number_;
    const std::string_view text = without_comment(*record);
    if (!text.empty()) return read_line(*record, text, number_, channel_.file_name());
  }
}

}  // namespace batch
