#pragma once
// A second rendering of fixed fields, written for clarity, not speed: every digit comes
// from the exact decimal expansion of the double, rounded by hand (ties to even). The
// field rendering fuzzer holds the program's renderer against it.

#include <cstdint>
#include <string>

namespace fuzzing {

// Fw.d, Ew.d and Iw fields of exactly `width` characters, asterisks when too narrow.
std::string reference_fixed(double x, int width, int digits);
std::string reference_exponent(double x, int width, int digits);
std::string reference_integer(std::int64_t n, int width);

}  // namespace fuzzing
