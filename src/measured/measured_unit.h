#pragma once

namespace measured {

// The channel number of a measured cross-section file, shown in its diagnostics.
inline constexpr int unit = 5;

}  // namespace measured
