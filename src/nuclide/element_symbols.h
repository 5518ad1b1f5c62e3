#pragma once

#include <optional>
#include <string_view>

namespace nuclide {

// The two-character element symbol of a proton number truncated toward zero; one-letter
// symbols carry a trailing blank. Two blanks outside 1 to 110.
std::string_view element_symbol(double Z);

// The proton number (1 to 110) of an element symbol of one or two letters, in any
// letter case ("Ca", "ca", "CA"); none for anything else.
std::optional<int> proton_number(std::string_view symbol);

}  // namespace nuclide
