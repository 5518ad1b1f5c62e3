#pragma once

#include <string_view>

namespace nuclide {

// The two-character element symbol of a proton number truncated toward zero; one-letter
// symbols carry a trailing blank. Two blanks outside 1 to 110.
std::string_view element_symbol(double Z);

}  // namespace nuclide
