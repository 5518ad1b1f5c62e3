#pragma once
// Nuclide tables for the fuzz targets: a fuzzed block of text, alone or with enough
// plausible records around it to get past the load of the first 10000.

#include <string>
#include <string_view>

namespace fuzzing {

// Shape 0: the block alone; 1: the block repeated past the loaded records; 2: the block
// before a table of 10000 plausible records; 3: the block after it. Written over `table`,
// whose memory a caller may keep from input to input.
void table_text(int shape, std::string_view block, std::string& table);

}  // namespace fuzzing
