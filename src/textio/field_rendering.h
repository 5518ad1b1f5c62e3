#pragma once
// Rendering of single fixed-width fields. Each function appends exactly `width`
// characters to `out` and returns false when the value did not fit, in which case
// those characters are asterisks.

#include <cstdint>
#include <string>

namespace textio {

// Fw.d: fixed point with `digits` decimals, rounded from the exact binary value.
bool render_fixed(std::string& out, double x, int width, int digits);

// Ew.d: 0.ddddE+xx with `digits` significant digits; exponents beyond 99 drop the E.
bool render_exponent(std::string& out, double x, int width, int digits);

// Iw: an integer, right-justified, no plus sign.
bool render_integer(std::string& out, std::int64_t n, int width);

// The same, written over the `width` characters at `field` (a record laid out at once).
bool render_fixed(char* field, double x, int width, int digits);
bool render_exponent(char* field, double x, int width, int digits);
bool render_integer(char* field, std::int64_t n, int width);

}  // namespace textio
