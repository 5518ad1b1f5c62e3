#pragma once
// The library's version: the CMake project's, which tests/docs/check_version.sh holds
// `capture --version` and the Python module to.

#include <string_view>

namespace capture {

inline constexpr std::string_view version = "1.0.0";

}  // namespace capture
