/*
 * Maps proton numbers to element symbols and back through one table of 110 two-character entries,
 * where entry Z − 1 holds the symbol of Z. element_symbol truncates a real Z toward zero to index
 * the table. proton_number scans the table linearly, comparing without regard to letter case.
 */
#include "nuclide/element_symbols.h"

#include <array>
#include <cctype>

namespace nuclide {
namespace {

constexpr std::array<std::string_view, 110> ElementSymbols = {
    "H ", "He", "Li", "Be", "B ", "C ", "N ", "O ", "F ", "Ne", "Na", "Mg", "Al", "Si",
    "P ", "S ", "Cl", "Ar", "K ", "Ca", "Sc", "Ti", "V ", "Cr", "Mn", "Fe", "Co", "Ni",
    "Cu", "Zn", "Ga", "Ge", "As", "Se", "Br", "Kr", "Rb", "Sr", "Y ", "Zr", "Nb", "Mo",
    "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn", "Sb", "Te", "I ", "Xe", "Cs", "Ba",
    "La", "Ce", "Pr", "Nd", "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb",
    "Lu", "Hf", "Ta", "W ", "Re", "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po",
    "At", "Rn", "Fr", "Ra", "Ac", "Th", "Pa", "U ", "Np", "Pu", "Am", "Cm", "Bk", "Cf",
    "Es", "Fm", "Md", "No", "Lr", "Rf", "Db", "Sg", "Bh", "Hs", "Mt", "Ds"};

}  // namespace

std::string_view element_symbol(double Z) {
  // Compared as reals first, so no value (NaN and huge ones included) reaches a cast
  // that could overflow.
  if (!(Z >= 1.0 && Z < ElementSymbols.size() + 1.0)) return "  ";
  // For example, Z = 20.7 truncates to 20 and reads index 19, "Ca".
  return ElementSymbols[static_cast<std::size_t>(Z) - 1];
}

std::optional<int> proton_number(std::string_view symbol) {
  // A symbol with a trailing blank such as "B " has size 2, matches no two-letter entry and so
  // gives none.
  if (symbol.empty() || symbol.size() > 2) return std::nullopt;
  const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  for (std::size_t i = 0; i < ElementSymbols.size(); ++i) {
    const std::string_view candidate = ElementSymbols[i];
    // A one-letter symbol is stored with its trailing blank.
    const std::size_t length = candidate[1] == ' ' ? 1 : 2;
    if (symbol.size() != length) continue;
    bool same = true;
    for (std::size_t k = 0; k < length; ++k) same = same && lower(symbol[k]) == lower(candidate[k]);
    // The table is 0-based, so index i holds proton number i + 1.
    if (same) return static_cast<int>(i) + 1;
  }
  return std::nullopt;
}

}  // namespace nuclide
