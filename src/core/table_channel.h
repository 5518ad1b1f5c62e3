#pragma once
// A nuclide table from a channel its caller opened, as the console run opens its table.

#include "capture/nuclide_table.h"
#include "textio/input_channel.h"

namespace capture::detail {

// Reads every record of `table` once, as NuclideTable::from_file does with the file it
// opens.
NuclideTable table_from_channel(textio::InputChannel table);

}  // namespace capture::detail
