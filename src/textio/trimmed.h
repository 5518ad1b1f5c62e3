#pragma once

#include <string_view>

namespace textio {

// The blanks that separate words of a line typed by people: space and tab.
inline constexpr std::string_view blanks = " \t";

// `text` without the blanks around it.
inline std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) + 1 - first);
}

}  // namespace textio
