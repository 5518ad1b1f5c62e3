#pragma once
// `capture --compare ENTRY.x4[:SUBENTRY]`: which measurements of an EXFOR entry file a
// comparison takes.

#include <optional>
#include <string>
#include <vector>

#include "capture/measurement.h"

namespace driver {

struct ExforFile {
  std::string path;                     // "D1041.x4"
  std::optional<std::string> subentry;  // "D1041005"
};

// The entry file and subentry named by a --compare argument, if it names an EXFOR entry
// (a file ending in ".x4", possibly followed by ":SUBENTRY").
std::optional<ExforFile> exfor_file(const std::string& argument);

// The measurement of the subentry, or of every usable subentry of the entry (capture::Error
// 64 when there is none).
std::vector<capture::Measurement> exfor_measurements(const ExforFile& file);

}  // namespace driver
