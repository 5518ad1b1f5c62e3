#pragma once
// The conversion of one value item of free-form input to a double-precision real.

#include <string_view>

namespace textio {

// Either the value or the diagnostic the item raises.
struct ConvertedValue {
  double value = 0.0;
  bool ok = false;
  bool syntax_error = false;  // false with !ok: a conversion error
};

// The item (no separators in it) converted to the nearest double: a sign, digits with
// at most one point and at least one digit, and optionally an exponent letter (E, D or
// Q, either case) with an optional sign and digits. Below the smallest double a value is
// zero; beyond the largest it is a conversion error, as is any other malformed item
// made only of characters that may stand in a number (digits, signs, point, '*' and
// the exponent letters). Any other character makes it a syntax error.
ConvertedValue convert_real(std::string_view text);

}  // namespace textio
