#pragma once
// Free-form (list-directed) reading of real numbers.

#include <cstddef>
#include <span>

#include "textio/input_channel.h"
#include "textio/real_conversion.h"

namespace textio {

// The longest item a read holds: a longer one fails (59 when a byte of it cannot stand
// in a number, 64 otherwise) without being read to its end.
inline constexpr std::size_t max_item_length = std::size_t{1} << 20;

// Fills `targets` in order from the channel's records, starting with a new record.
// Values are separated by blanks, tabs or commas; a null value (nothing between two
// commas) leaves its target unchanged; r*c repeats c r times and r* stands for r
// nulls; a slash ends the read. A read runs over as many records as it needs, and
// the rest of its last record is skipped. It holds no more of the input than the item
// it is reading, so blanks and skipped text cost no memory.
// Fails with 24 when the input ends first, 59 on a character that cannot stand in a
// number, 64 on a value built of number characters that is malformed or overflows
// (see convert_real); each failure carries the line, column and first bytes of the
// offending item, or the place where the input ended.
void read_free_form(InputChannel& channel, std::span<double> targets);

}  // namespace textio
