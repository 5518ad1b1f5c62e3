#pragma once
// The nuclide table of a batch, read once and stamped by the bytes loaded.

#include <string>

#include "capture/nuclide_table.h"

namespace batch {

struct DigestedTable {
  capture::NuclideTable table;
  std::string sha256;  // of the bytes loaded, as sha256sum prints it
};

// Reads the table at `path` once, so that a named pipe or a process substitution serves
// as a file does and the stamp tells tables apart by the content that was computed
// with, then loads it as NuclideTable::from_file would: the same diagnostics, naming the
// file's full path. A table that cannot be opened or read fails with diagnostic 9, 30
// or 39.
DigestedTable read_table(const std::string& path);

}  // namespace batch
