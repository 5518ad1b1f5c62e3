#pragma once
// A field of text read as one number, the whole field and nothing else, in the form
// std::from_chars reads: digits for a whole number (a '-' before them for a signed
// one), and for a real also a point, an exponent, "inf" and "nan". No blanks, no '+'.

#include <charconv>
#include <string_view>
#include <system_error>

namespace textio {

// The number, or why the field is not one.
template <class Number>
struct FieldNumber {
  Number value{};
  bool ok = false;
  // With !ok: the whole field is a number of that form, beyond the range of Number.
  bool out_of_range = false;

  explicit operator bool() const { return ok; }
};

template <class Number>
FieldNumber<Number> field_number(std::string_view field) {
  FieldNumber<Number> number;
  const char* end = field.data() + field.size();
  const auto [stop, error] = std::from_chars(field.data(), end, number.value);
  if (stop != end || error == std::errc::invalid_argument) return number;
  number.out_of_range = error == std::errc::result_out_of_range;
  number.ok = error == std::errc();
  return number;
}

}  // namespace textio
