#pragma once
// The library's version, written into this header from the CMake project by the build.

#include <string_view>

namespace capture {

inline constexpr std::string_view version = "@PROJECT_VERSION@";

}  // namespace capture
