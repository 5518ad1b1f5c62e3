#pragma once
// Nuclides and reactions the way physicists write them: "48Ca", "48Ca + 248Cm".

#include <optional>
#include <string>
#include <string_view>

#include "capture/nucleus.h"
#include "capture/reaction.h"

namespace capture {

// A nuclide written as its mass number and element symbol, "48Ca", or the other way
// round, "Ca48" or "Ca-48". The symbol is one of hydrogen (1) to darmstadtium (110) in
// any letter case ("48ca", "48CA"); blanks around the nuclide are ignored. There are no
// particle names: a proton is "1H", a deuteron "2H", an alpha particle "4He", and the
// neutron has no notation ("1n" is nitrogen-1 and rejected). Rejected: anything else,
// an unknown symbol ("99Xx"), a mass number below 1 or below the proton number ("1Ca").
// When rejected and `problem` is given, it receives a sentence saying why.
std::optional<Nucleus> parse_nucleus(std::string_view text, std::string* problem = nullptr);

// A reaction written as projectile and target, separated by blanks, by "+", or by both:
// "48Ca 248Cm", "48Ca+248Cm", "48ca + 248CM". Each nuclide as parse_nucleus reads it.
std::optional<Reaction> parse_reaction(std::string_view text, std::string* problem = nullptr);

// The name of a nucleus by mass number and element symbol, "16O", when its mass number is
// a whole number of at least 1 and its proton number a whole number with a symbol (1 to
// 110); otherwise "A<A>Z<Z>", each number in the shortest text that reads back as the same
// value ("A16Z8.5"). A name holds only letters, digits, '.', '+' and '-', and never begins
// with '-' or '.', so it may name a file.
std::string nucleus_name(double A, double Z);

}  // namespace capture
