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
// Fields of the usual sizes are made by integer arithmetic on the binary value; the
// others take the plain rendering below.
bool render_fixed(char* field, double x, int width, int digits);
bool render_exponent(char* field, double x, int width, int digits);
bool render_integer(char* field, std::int64_t n, int width);

// The plain rendering of every field, its digits from std::to_chars: correctly rounded
// from the exact binary value, ties to even. The functions above give its bytes
// exactly; the tests hold them against it.
namespace plain {
bool render_fixed(char* field, double x, int width, int digits);
bool render_exponent(char* field, double x, int width, int digits);
bool render_integer(char* field, std::int64_t n, int width);
}  // namespace plain

}  // namespace textio
