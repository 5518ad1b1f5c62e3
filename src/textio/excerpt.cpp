/*
 * Quotes input for messages, writing unprintable bytes as \xNN and cutting at excerpt_length
 * bytes.
 */
#include "textio/excerpt.h"

#include <cstdio>

namespace textio {

std::string escaped(std::string_view text, char quote) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && c != '\\' && (quote == '\0' || c != quote)) {
      shown += c;
    } else {
      char code[5];
      // Five bytes hold the four characters of \xNN and snprintf's terminating NUL; byte 10
      // becomes \x0a.
      std::snprintf(code, sizeof code, "\\x%02x", byte);
      shown += code;
    }
  }
  return shown;
}

std::string quoted_excerpt(std::string_view text, char quote, bool goes_on) {
  if (text.size() > excerpt_length) {
    text = text.substr(0, excerpt_length);
    goes_on = true;
  }
  std::string shown(1, quote);
  shown += escaped(text, quote);
  shown += quote;
  if (goes_on) shown += "...";
  return shown;
}

}  // namespace textio
