#pragma once
// The steps of reading a number that run for every byte of the input, inline: the
// classes of bytes, skipping blanks, scanning a mantissa, and the conversion that one
// rounding makes exact. They scan text that a NUL byte ends (the input buffer keeps
// one behind its bytes, and 7 more readable bytes behind that).

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

namespace textio::number_scan {

// What each byte can be in a record.
enum CharacterClass : unsigned char {
  blank = 1,      // blank or tab
  ends_item = 2,  // blank, tab, comma, slash or line feed
  digit = 4,
  number_character = 8,  // may stand in a value item: digits, signs, point, '*', exponent letters
  exponent_letter = 16,  // E, D or Q in either case
};

inline constexpr std::array<unsigned char, 256> character_classes = [] {
  std::array<unsigned char, 256> classes{};
  for (const char c : {' ', '\t'}) classes[static_cast<unsigned char>(c)] = blank | ends_item;
  for (const char c : {',', '/', '\n'}) classes[static_cast<unsigned char>(c)] = ends_item;
  for (char c = '0'; c <= '9'; ++c) {
    classes[static_cast<unsigned char>(c)] = digit | number_character;
  }
  for (const char c : {'+', '-', '.', '*'}) {
    classes[static_cast<unsigned char>(c)] = number_character;
  }
  for (const char c : {'e', 'E', 'd', 'D', 'q', 'Q'}) {
    classes[static_cast<unsigned char>(c)] = number_character | exponent_letter;
  }
  return classes;
}();

inline bool has_class(char c, CharacterClass kind) {
  return (character_classes[static_cast<unsigned char>(c)] & kind) != 0;
}

// The first byte from `p` on that is neither blank nor tab. Looks at eight bytes at a
// time: runs of blanks are what most of a table is made of.
inline const char* skip_blanks(const char* p) {
  constexpr std::uint64_t eight_blanks = 0x2020202020202020;
  for (;;) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    const std::uint64_t other_bytes = word ^ eight_blanks;  // zero where a blank stands
    if (other_bytes == 0) {
      p += sizeof word;
      continue;
    }
    const int first_other_bit = std::endian::native == std::endian::little
                                    ? std::countr_zero(other_bytes)
                                    : std::countl_zero(other_bytes);
    p += first_other_bit / 8;
    if (*p != '\t') return p;
    ++p;
  }
}

// Any 19 decimal digits fit in 64 bits.
inline constexpr std::int64_t max_held_digits = 19;

// A sign, digits, a point and digits, as they stand at the start of a text.
struct Mantissa {
  const char* first;  // its first digit or point, behind the sign
  const char* end;    // the first byte behind it
  bool negative;
  std::int64_t digit_count;
  std::int64_t fraction_digits;
  // All the digits as one whole number, when there are at most `max_held_digits`;
  // beyond that the sum has wrapped around and means nothing.
  std::uint64_t digits;
};

inline void scan_mantissa(const char* p, Mantissa& mantissa) {
  mantissa.negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  mantissa.first = p;
  std::uint64_t digits = 0;
  for (unsigned d; (d = static_cast<unsigned char>(*p) - unsigned{'0'}) < 10; ++p) {
    digits = digits * 10 + d;
  }
  std::int64_t fraction_digits = 0;
  const char* integer_end = p;
  if (*p == '.') {
    const char* fraction = ++p;
    for (unsigned d; (d = static_cast<unsigned char>(*p) - unsigned{'0'}) < 10; ++p) {
      digits = digits * 10 + d;
    }
    fraction_digits = p - fraction;
  }
  mantissa.end = p;
  mantissa.digit_count = (integer_end - mantissa.first) + fraction_digits;
  mantissa.fraction_digits = fraction_digits;
  mantissa.digits = digits;
}

// Powers of ten that a double holds exactly.
inline constexpr std::array<double, 23> exact_powers_of_ten = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr std::uint64_t largest_exact_integer = std::uint64_t{1} << 53;

// digits / 10^k for digits up to 2^53 and k up to 22: both are exact in double
// precision, so the one rounding of the quotient gives the double nearest the value.
inline double divided_by_power_of_ten(std::uint64_t digits, std::int64_t k) {
  return static_cast<double>(static_cast<std::int64_t>(digits)) /
         exact_powers_of_ten[static_cast<std::size_t>(k)];
}

// The value of a mantissa of at most 15 digits: its whole number is below 2^53.
inline constexpr std::int64_t max_plain_digits = 15;
inline double plain_value(const Mantissa& mantissa) {
  const double magnitude = divided_by_power_of_ten(mantissa.digits, mantissa.fraction_digits);
  return mantissa.negative ? -magnitude : magnitude;
}

// digits × 10^power when one rounding gives it, as for the quotient above.
inline std::optional<double> exactly_rounded(std::uint64_t digits, std::int64_t power) {
  if (digits == 0) return 0.0;
  if (digits > largest_exact_integer || power < -22 || power > 22) return std::nullopt;
  if (power < 0) return divided_by_power_of_ten(digits, -power);
  return static_cast<double>(static_cast<std::int64_t>(digits)) *
         exact_powers_of_ten[static_cast<std::size_t>(power)];
}

}  // namespace textio::number_scan
