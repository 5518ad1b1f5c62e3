#pragma once
// Nuclide tables for the fuzz targets: a fuzzed block of text, alone or with enough
// plausible records around it to get past the load of the first 10000.

#include <string>

namespace fuzzing {

// Shape 0: the block alone; 1: the block repeated past the loaded records; 2: the block
// before a table of 10000 plausible records; 3: the block after it.
std::string table_text(int shape, std::string block);

}  // namespace fuzzing
