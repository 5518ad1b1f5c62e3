#pragma once

#include <string_view>
#include <vector>

namespace textio {

// The parts of `text` between `separator`s, as they stand: "a,,b" gives "a", "" and "b",
// and a text without a separator (an empty one too) is its one part.
inline std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

}  // namespace textio
