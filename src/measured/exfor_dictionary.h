#pragma once
// The codes of the EXFOR dictionaries the X4 reader looks up, generated into
// exfor_dictionary.inc from data/exfor/dictionary/ by tools/exfor/make_exfor_tables.py.

#include <limits>
#include <optional>
#include <string_view>

namespace measured::exfor_dictionary {

struct Element {
  int Z;
  std::string_view symbol;  // "LI", as in "3-LI-6"
};

struct Heading {
  std::string_view code;    // "EN-CM"
  std::string_view family;  // "A" incident energies, "DATA" data, "DATA_E" data errors, ...
};

struct Unit {
  std::string_view code;    // "MB"
  std::string_view family;  // "B" cross sections, "E" energies, "PC" per cent, "NO" ...
  double factor;            // to the family's base unit (B, EV); no_factor where none
};

struct Quantity {
  std::string_view code;    // ",SIG": REACTION SF5-8
  std::string_view family;  // the family of its units
};

inline constexpr double no_factor = std::numeric_limits<double>::quiet_NaN();

#include "measured/exfor_dictionary.inc"

// The entry of `code` in `table`, if the dictionary has it.
template <class Table>
auto find(const Table& table, std::string_view code)
    -> std::optional<std::decay_t<decltype(table[0])>> {
  for (const auto& entry : table) {
    if constexpr (requires { entry.code; }) {
      if (entry.code == code) return entry;
    } else {
      if (entry == code) return entry;
    }
  }
  return std::nullopt;
}

}  // namespace measured::exfor_dictionary
