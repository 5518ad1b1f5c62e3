/*
 * Renders numbers into fields of exactly the given width from the exact decimal expansion of the
 * double. exact_decimal multiplies the binary mantissa out into decimal digits, round_digits cuts
 * that digit string to the wanted length with ties to even, and the public functions add sign,
 * point and exponent, then right-justify, giving asterisks when the text is wider than the field.
 * NaN and infinities skip the expansion and become NaN, Infinity or Inf.
 */
#include "reference_rendering.h"

#include <bit>
#include <cmath>
#include <vector>

namespace fuzzing {
namespace {

// A natural number as decimal digits, least significant first.
class DecimalNumber {
 public:
  // The do-while gives zero one digit, so digits_ is never empty.
  explicit DecimalNumber(std::uint64_t n) {
    do {
      digits_.push_back(static_cast<std::uint8_t>(n % 10));
      n /= 10;
    } while (n != 0);
  }

  // this *= factor^count, in steps small enough for 64-bit carries.
  void multiply_by_power(std::uint64_t factor, int count, int chunk) {
    // The chunk keeps digit * multiplier + carry within 64 bits: 2^28 is about 2.7e8 and 5^13
    // about 1.2e9, so a product stays far below 2^64.
    while (count > 0) {
      const int step = count < chunk ? count : chunk;
      std::uint64_t multiplier = 1;
      for (int i = 0; i < step; ++i) multiplier *= factor;
      std::uint64_t carry = 0;
      for (std::uint8_t& digit : digits_) {
        const std::uint64_t product = digit * multiplier + carry;
        digit = static_cast<std::uint8_t>(product % 10);
        carry = product / 10;
      }
      // Whatever carry is left over after the top digit becomes new most significant digits.
      for (; carry != 0; carry /= 10) digits_.push_back(static_cast<std::uint8_t>(carry % 10));
      count -= step;
    }
  }

  // Most significant first, at least `length` characters (zeros in front).
  std::string text(std::size_t length) const {
    // Zero padding makes text(k) at least k long, so the last k characters can always be split off
    // as the fraction.
    std::string out(length > digits_.size() ? length - digits_.size() : 0, '0');
    for (auto it = digits_.rbegin(); it != digits_.rend(); ++it)
      out += static_cast<char>('0' + *it);
    return out;
  }

 private:
  std::vector<std::uint8_t> digits_;
};

// |x| exactly: integer digits without leading zeros (empty below one) and every
// fraction digit.
struct ExactDecimal {
  std::string integer;
  std::string fraction;
};

ExactDecimal exact_decimal(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const auto biased_exponent = static_cast<int>((bits >> 52) & 0x7ff);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  // A zero biased exponent means a subnormal with no hidden bit; otherwise the hidden bit is set
  // and 1075 removes both the bias and the 52 fraction bits, so 1.0 is 2^52 * 2^-52.
  int exponent = -1074;  // |x| = mantissa * 2^exponent
  if (biased_exponent != 0) {
    mantissa |= std::uint64_t{1} << 52;
    exponent = biased_exponent - 1075;
  }
  DecimalNumber value(mantissa);
  ExactDecimal exact;
  if (exponent >= 0) {
    value.multiply_by_power(2, exponent, 28);
    exact.integer = value.text(0);
  } else {
    // mantissa / 2^k = mantissa * 5^k / 10^k
    const int k = -exponent;
    // Example: 0.5 is 2^52 * 2^-53, so k = 53 and 2^52 * 5^53 = 5 * 10^52, which splits into an
    // empty integer and the fraction "5" followed by 52 zeros.
    value.multiply_by_power(5, k, 13);
    const std::string all = value.text(static_cast<std::size_t>(k));
    exact.integer = all.substr(0, all.size() - static_cast<std::size_t>(k));
    exact.fraction = all.substr(all.size() - static_cast<std::size_t>(k));
  }
  exact.integer.erase(0, exact.integer.find_first_not_of('0'));
  return exact;
}

// The first `keep` digits of `digits`, rounded to nearest with ties to even on what
// follows; one digit longer when the rounding carries out of the first.
std::string round_digits(const std::string& digits, std::size_t keep) {
  // resize pads with zeros when more digits are kept than exist.
  std::string kept = digits.substr(0, keep);
  kept.resize(keep, '0');
  if (keep >= digits.size()) return kept;
  const char first_dropped = digits[keep];
  const bool more_after = digits.find_first_not_of('0', keep + 1) != std::string::npos;
  const bool last_odd = keep > 0 && (kept.back() - '0') % 2 == 1;
  // Example: "125" kept to 2 stays "12" (tie, even), "135" becomes "14", "1251" becomes "13". With
  // keep 0, "6" rounds to "1".
  const bool up = first_dropped > '5' || (first_dropped == '5' && (more_after || last_odd));
  if (!up) return kept;
  for (std::size_t i = kept.size(); i-- > 0;) {
    if (kept[i] != '9') {
      ++kept[i];
      return kept;
    }
    kept[i] = '0';
  }
  // Every kept digit was a nine, so "99" becomes "100".
  return "1" + kept;
}

std::string right_justified(const std::string& text, int width) {
  const auto w = static_cast<std::size_t>(width);
  // A text wider than the field fills the whole field with asterisks.
  if (text.size() > w) return std::string(w, '*');
  return std::string(w - text.size(), ' ') + text;
}

// "0.ddd": the zero stands only when the field has a column for it.
std::string with_optional_zero(const std::string& sign, const std::string& after_zero, int width) {
  // Example: sign "-" and ".50" give "-0.50" in width 5 but "-.50" in width 4.
  const std::string full = sign + "0" + after_zero;
  return right_justified(full.size() <= static_cast<std::size_t>(width) ? full : sign + after_zero,
                         width);
}

std::string non_finite(double x, int width) {
  if (std::isnan(x)) return right_justified("NaN", width);
  const std::string sign = x < 0 ? "-" : "";
  // "Infinity" needs eight columns plus one for a minus sign; narrower fields get "Inf", and
  // right_justified still gives asterisks below that.
  if (sign.size() + 8 <= static_cast<std::size_t>(width))
    return right_justified(sign + "Infinity", width);
  return right_justified(sign + "Inf", width);
}

}  // namespace

std::string reference_fixed(double x, int width, int digits) {
  if (!std::isfinite(x)) return non_finite(x, width);
  const ExactDecimal exact = exact_decimal(x);
  const auto d = static_cast<std::size_t>(digits);
  const std::string rounded =
      round_digits(exact.integer + exact.fraction, exact.integer.size() + d);
  // Rounding may carry one digit longer: 9.96 with d = 1 gives "100", so the integer part becomes
  // "10".
  std::string integer = rounded.substr(0, rounded.size() - d);
  integer.erase(0, integer.find_first_not_of('0'));
  const std::string decimals = "." + rounded.substr(rounded.size() - d);
  // The sign comes from x, so -0.001 with d = 2 becomes "-0.00", while -0.0 compares equal to zero
  // and gets no sign.
  const std::string sign = x < 0 ? "-" : "";
  if (integer.empty()) return with_optional_zero(sign, decimals, width);
  return right_justified(sign + integer + decimals, width);
}

std::string reference_exponent(double x, int width, int digits) {
  if (!std::isfinite(x)) return non_finite(x, width);
  const auto d = static_cast<std::size_t>(digits);
  std::string significand(d, '0');
  int e = 0;
  if (x != 0.0) {
    const ExactDecimal exact = exact_decimal(x);
    const std::string all = exact.integer + exact.fraction;
    const std::size_t first = all.find_first_not_of('0');
    // e places the point before the first significant digit: 123.0 gives e = 3 (0.123E+03) and
    // 0.05 gives e = -1 (0.5E-01).
    e = static_cast<int>(exact.integer.size()) - static_cast<int>(first);
    significand = round_digits(all.substr(first), d);
    if (significand.size() > d) {  // 0.999.. rounded up to 1.0: 0.1 one power higher
      significand.resize(d);
      ++e;
    }
  }
  const int magnitude = e < 0 ? -e : e;
  // Above 99 the letter E is dropped to make room for a third exponent digit: e = -308 gives
  // "-308", e = 5 gives "E+05".
  std::string exponent = magnitude <= 99 ? "E" : "";
  exponent += e < 0 ? "-" : "+";
  const std::string exponent_digits = std::to_string(magnitude);
  exponent +=
      std::string((magnitude <= 99 ? 2 : 3) - exponent_digits.size(), '0') + exponent_digits;
  return with_optional_zero(x < 0 ? "-" : "", "." + significand + exponent, width);
}

std::string reference_integer(std::int64_t n, int width) {
  // The magnitude in unsigned arithmetic, where the most negative value has one too.
  std::uint64_t magnitude =
      n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  std::string digits;
  // Digits are prepended, so the string comes out most significant first; zero still gives "0".
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  return right_justified((n < 0 ? "-" : "") + digits, width);
}

}  // namespace fuzzing
