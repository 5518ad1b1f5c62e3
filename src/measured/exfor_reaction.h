#pragma once
// The REACTION code of an EXFOR subentry, "14-SI-28(3-LI-6,FUS),,SIG,,,DERIV", and whether
// it is one the reader takes (include/capture/exfor.h gives the rules).

#include <string>
#include <string_view>
#include <variant>

namespace measured::exfor {

struct Nuclide {
  int Z = 0;
  int A = 0;
  std::string symbol;  // "LI"
};

struct ReactionCode {
  std::string code;  // without the outer parentheses
  Nuclide target;
  Nuclide projectile;
  std::string process;    // SF3
  std::string data_type;  // SF9
  std::string quantity;   // SF5-8 as the dictionary writes them: ",SIG"
};

// The code in the text of a REACTION record (the code in parentheses, free text after
// it), or why the reader does not take it.
std::variant<ReactionCode, std::string> reaction_code(std::string_view text);

}  // namespace measured::exfor
