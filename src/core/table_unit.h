#pragma once

namespace capture::detail {

// The channel number of the nuclide table, shown in its diagnostics.
inline constexpr int table_unit = 1;

}  // namespace capture::detail
