#include "textio/excerpt.h"

#include <cstdio>

namespace textio {

std::string quoted_excerpt(std::string_view text, char quote, bool goes_on) {
  if (text.size() > excerpt_length) {
    text = text.substr(0, excerpt_length);
    goes_on = true;
  }
  std::string shown(1, quote);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && c != '\\' && c != quote) {
      shown += c;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      shown += escaped;
    }
  }
  shown += quote;
  if (goes_on) shown += "...";
  return shown;
}

}  // namespace textio
