#pragma once
// How every message quotes the input it names: a bounded, escaped excerpt, so that a
// message stays one short line whatever the input held (a megabyte field, an escape
// sequence, a NUL byte). Python's messages quote the same way (capture/_excerpt.py).

#include <cstddef>
#include <string>
#include <string_view>

namespace textio {

// At most this many bytes of the input are quoted.
inline constexpr std::size_t excerpt_length = 40;

// `text` with each byte that is not printable ASCII, and the backslash and `quote` (when
// given), written \xNN.
std::string escaped(std::string_view text, char quote = '\0');

// `text` between two `quote`s: its first excerpt_length bytes, each byte that is not
// printable ASCII (and the quote and the backslash) written \xNN, and "..." after the
// closing quote when the text goes on beyond them, or `goes_on` says that it went on
// beyond `text` already.
std::string quoted_excerpt(std::string_view text, char quote = '\'', bool goes_on = false);

}  // namespace textio
