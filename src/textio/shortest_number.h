#pragma once
// Reals written as the shortest text that reads back as the same double.

#include <string>

namespace textio {

// "16", "8.5", "1e+22", "-0.25"; "nan", "inf" and "-inf" for the values without digits.
std::string shortest_number(double x);

}  // namespace textio
