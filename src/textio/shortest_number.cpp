#include "textio/shortest_number.h"

#include <array>
#include <charconv>
#include <cmath>

namespace textio {

std::string shortest_number(double x) {
  // Every sign of a not-a-number is the same "nan" to a reader.
  if (std::isnan(x)) return "nan";
  std::array<char, 32> text;
  const auto result = std::to_chars(text.data(), text.data() + text.size(), x);
  return std::string(text.data(), result.ptr);
}

}  // namespace textio
