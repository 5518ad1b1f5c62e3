#pragma once
// Free-form (list-directed) reading of real numbers.

#include <span>
#include <string_view>

#include "textio/input_channel.h"

namespace textio {

// Fills `targets` in order from the channel's records, starting with a new record.
// Values are separated by blanks, tabs or commas; a null value (nothing between two
// commas) leaves its target unchanged; r*c repeats c r times and r* stands for r
// nulls; a slash ends the read. A read runs over as many records as it needs, and
// the rest of its last record is skipped.
// Fails with 24 when the input ends first, 59 on a character that cannot stand in a
// number, 64 on a value built of number characters that is malformed or overflows.
void read_free_form(InputChannel& channel, std::span<double> targets);

// The conversion of one value item (no separators in it), for the reader and its
// tests: either a value or the diagnostic it raises.
struct ConvertedValue {
  double value = 0.0;
  bool ok = false;
  bool syntax_error = false;  // false with !ok: a conversion error
};
ConvertedValue convert_real(std::string_view text);

}  // namespace textio
