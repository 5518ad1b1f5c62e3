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
// neutron has no notation ("1n", "1N" or "n-1" is refused as the neutron, never read as
// nitrogen). Rejected: anything else, an unknown symbol ("99Xx"), a mass number below 1
// or below the proton number ("1Ca").
// When rejected and `problem` is given, it receives a sentence saying why.
std::optional<Nucleus> parse_nucleus(std::string_view text, std::string* problem = nullptr);

// A reaction written as projectile and target, separated by blanks, by "+", or by both:
// "48Ca 248Cm", "48Ca+248Cm", "48ca + 248CM". Each nuclide as parse_nucleus reads it.
std::optional<Reaction> parse_reaction(std::string_view text, std::string* problem = nullptr);

// A reaction as a line of a batch's list holds it, and as Python's compute takes it as
// text: nuclide notation as parse_reaction reads it, or else the four numbers
// A1 Z1 A2 Z2 read as the console reads its answer, as if the text were all of the
// console input (the same separators, null values, repeat counts and slash; the rest of
// the text skipped). When it is neither, throws capture::Error with the diagnostic of the
// console's reader: 24 when the text ends before the fourth number, 59 for a word, 64
// for a number out of range. When the text's first word holds a letter, so that notation
// was perhaps meant, `notation_problem` (when given) receives why it is not notation.
Reaction read_reaction(std::string_view text, std::string* notation_problem = nullptr);

// The name of a nucleus by mass number and element symbol, "16O", when its mass number is
// a whole number of at least 1 and its proton number a whole number with a symbol (1 to
// 110); otherwise "A<A>Z<Z>", each number in the shortest text that reads back as the same
// value ("A16Z8.5"). A name holds only letters, digits, '.', '+' and '-', and never begins
// with '-' or '.', so it may name a file.
std::string nucleus_name(double A, double Z);

// The name of a reaction in tables and directories: "<projectile>_<target>", each
// nucleus named by nucleus_name, "16O_208Pb".
std::string reaction_name(const Reaction& reaction);

// The name of the `occurrence`th (from 1) reaction of one name in a table, so that each
// row's name is its own: the first keeps the name, the second "16O_208Pb_2", the third
// "16O_208Pb_3". A suffixed name cannot equal a plain one, which holds one '_'.
std::string repeated_name(const std::string& name, int occurrence);

}  // namespace capture
