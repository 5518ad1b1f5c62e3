/*
 * Parses a REACTION record's code into target, projectile, process and the SF4-SF9 fields of one
 * EXFOR reaction. It then applies the reader's acceptance rules in a fixed order and returns the
 * first rule that fails as a string, or else the ReactionCode. nuclide checks a Z-SYMBOL-A text
 * against the dictionary's elements, and closing matches nested parentheses.
 */
#include "measured/exfor_reaction.h"

#include <cstddef>
#include <optional>
#include <vector>

#include "measured/exfor_dictionary.h"
#include "textio/field_number.h"
#include "textio/split.h"

namespace measured::exfor {
namespace {

namespace dictionary = exfor_dictionary;

// "3-LI-6": Z, the dictionary's symbol of that Z and A; none for a particle code ("P",
// "HE3"), an isomer or an element the dictionary does not know.
std::optional<Nuclide> nuclide(std::string_view text) {
  // Only exactly three dash-separated parts form a nuclide: "3-LI-6" gives Z 3, symbol "LI" and A
  // 6.
  const std::vector<std::string_view> parts = textio::split(text, '-');
  if (parts.size() != 3) return std::nullopt;
  const textio::FieldNumber<int> Z = textio::field_number<int>(parts[0]);
  const textio::FieldNumber<int> A = textio::field_number<int>(parts[2]);
  if (!Z || !A) return std::nullopt;
  for (const dictionary::Element& element : dictionary::elements) {
    // The symbol must be listed under that same Z. A symbol known only under another Z gives none.
    if (element.Z == Z.value && element.symbol == parts[1]) {
      return Nuclide{Z.value, A.value, std::string(parts[1])};
    }
  }
  return std::nullopt;
}

// The position of the parenthesis that closes the one at `open`.
std::size_t closing(std::string_view text, std::size_t open) {
  // The depth counts from `open`, which must hold '(': in "(A(B)C)", closing(text, 0) returns 6.
  int depth = 0;
  for (std::size_t k = open; k < text.size(); ++k) {
    if (text[k] == '(') ++depth;
    if (text[k] == ')' && --depth == 0) return k;
  }
  return std::string_view::npos;
}

}  // namespace

std::variant<ReactionCode, std::string> reaction_code(std::string_view text) {
  if (!text.starts_with('(')) return "no reaction code in parentheses";
  const std::size_t end = closing(text, 0);
  if (end == std::string_view::npos) return "the reaction code is not closed";
  ReactionCode reaction;
  // Only the code between the outer parentheses is kept. Free text after them is ignored.
  reaction.code = std::string(text.substr(1, end - 1));
  const std::string_view code = reaction.code;
  if (code.starts_with('(')) return "a combination of reactions (ratio, sum or equivalence)";
  const std::size_t open = code.find('(');
  // A close of npos covers both a code with no '(' and one whose '(' is never closed.
  const std::size_t close = open == std::string_view::npos ? open : closing(code, open);
  if (close == std::string_view::npos) return "a reaction code without (projectile,process)";
  const std::vector<std::string_view> incoming =
      textio::split(code.substr(open + 1, close - open - 1), ',');
  std::vector<std::string_view> fields = textio::split(code.substr(close + 1), ',');
  if (incoming.size() != 2 || fields.size() > 6) return "a reaction code of another form";
  // Missing trailing fields are padded with empty views, so indices 0-5 (SF4-SF9) are always
  // valid.
  fields.resize(6);
  const auto target = nuclide(code.substr(0, open));
  const auto projectile = nuclide(incoming[0]);
  if (!target || !projectile) return "target or projectile is not a nuclide Z-SYMBOL-A";
  reaction.target = *target;
  reaction.projectile = *projectile;
  reaction.process = std::string(incoming[1]);
  // For ",,SIG,,,DERIV", fields 1 and 2 give the quantity ",SIG" and field 5 gives the data type
  // DERIV.
  reaction.quantity = std::string(fields[1]) + "," + std::string(fields[2]);
  reaction.data_type = std::string(fields[5]);
  // A process missing from the dictionary is reported before the narrower FUS/F rule, so the
  // reason tells the two apart.
  if (!dictionary::find(dictionary::processes, reaction.process)) {
    return "process " + reaction.process + " is not in the dictionary";
  }
  if (reaction.process != "FUS" && reaction.process != "F") return "process " + reaction.process;
  if (!fields[0].empty()) return "a product (SF4) " + std::string(fields[0]);
  if (reaction.quantity != ",SIG" || !fields[3].empty() || !fields[4].empty()) {
    return "not the cross section itself (SF5-8 " + std::string(code.substr(close + 1)) + ")";
  }
  if (!reaction.data_type.empty() &&
      !dictionary::find(dictionary::data_types, reaction.data_type)) {
    return "data type " + reaction.data_type + " is not in the dictionary";
  }
  if (!reaction.data_type.empty() && reaction.data_type != "EXP" && reaction.data_type != "DERIV") {
    return "data type " + reaction.data_type;
  }
  // Both bounds must hold: 2-HE-6 fails on Z and 3-LI-5 fails on A.
  if (projectile->Z < 3 || projectile->A < 6) return "not a heavy ion (Z >= 3, A >= 6)";
  // A mass number of 0 in the code stands for the natural element.
  if (target->A == 0) return "a natural-element target";
  if (target->A < 6) return "a target lighter than A = 6";
  // Fission is taken only with a projectile of Z >= 6 on a target of Z >= 70.
  if (reaction.process == "F" && (projectile->Z < 6 || target->Z < 70)) {
    return "fission outside Z >= 6 on Z >= 70";
  }
  return reaction;
}

}  // namespace measured::exfor
