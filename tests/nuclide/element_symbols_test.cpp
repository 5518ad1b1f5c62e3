// Element symbols of the reaction record.

#include "nuclide/element_symbols.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <set>
#include <string>

namespace {

// Z is truncated before lookup, so 82.9 gives Pb and 0.9 gives blanks. One-letter symbols are
// padded with a trailing blank. Anything outside 1 to 110, including NaN and 1e300, gives two
// blanks.
TEST(ElementSymbol, IsTwoCharactersByTruncatedProtonNumber) {
  struct Case {
    double Z;
    const char* symbol;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const Case& c : {Case{82, "Pb"}, Case{82.9, "Pb"}, Case{1, "H "}, Case{2, "He"},
                        Case{8, "O "}, Case{20, "Ca"}, Case{92, "U "}, Case{96, "Cm"},
                        Case{110, "Ds"}, Case{110.99, "Ds"}, Case{0, "  "}, Case{0.9, "  "},
                        Case{111, "  "}, Case{-5, "  "}, Case{nan, "  "}, Case{1e300, "  "}}) {
    EXPECT_EQ(nuclide::element_symbol(c.Z), c.symbol) << "Z " << c.Z;
  }
}

// Every one of the 110 symbols must be two characters long, begin with a letter rather than
// padding, and differ from all the others.
TEST(ElementSymbol, EveryElementHasItsOwnTwoCharacterSymbol) {
  std::set<std::string> symbols;
  for (int Z = 1; Z <= 110; ++Z) {
    const std::string symbol(nuclide::element_symbol(Z));
    EXPECT_EQ(symbol.size(), 2u) << "Z " << Z;
    EXPECT_NE(symbol[0], ' ') << "Z " << Z;
    symbols.insert(symbol);
  }
  EXPECT_EQ(symbols.size(), 110u);
}

TEST(ProtonNumber, IsTheInverseOfTheSymbolInAnyLetterCase) {
  for (int Z = 1; Z <= 110; ++Z) {
    std::string symbol(nuclide::element_symbol(Z));
    // The padding blank is dropped first, because proton_number refuses "H " with it, as the
    // unknown list shows.
    if (symbol[1] == ' ') symbol.pop_back();
    EXPECT_EQ(nuclide::proton_number(symbol), Z) << symbol;
    for (char& c : symbol) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(nuclide::proton_number(symbol), Z) << symbol;
    for (char& c : symbol) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(nuclide::proton_number(symbol), Z) << symbol;
  }
  // Og lies beyond the 110 elements covered, so it is unknown like the malformed strings.
  for (const char* unknown : {"", " ", "H ", "Xx", "Og", "Cax", "1"}) {
    EXPECT_EQ(nuclide::proton_number(unknown), std::nullopt) << '"' << unknown << '"';
  }
}

}  // namespace
