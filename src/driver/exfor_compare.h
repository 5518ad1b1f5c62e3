#pragma once
// `capture --compare ENTRY.x4[:SUBENTRY]`: which measurements of an EXFOR entry file a
// comparison takes.

#include <optional>
#include <string>
#include <vector>

#include "capture/error.h"
#include "capture/measurement.h"
#include "capture/warning.h"

namespace driver {

struct ExforFile {
  std::string path;                     // "D1041.x4"
  std::optional<std::string> subentry;  // "D1041005"
};

// The entry file and subentry named by a --compare argument, if it names an EXFOR entry
// (a file ending in ".x4", possibly followed by ":SUBENTRY").
std::optional<ExforFile> exfor_file(const std::string& argument);

// What a comparison takes of an entry: the measurements, and a warning for each subentry
// left out.
struct ExforMeasurements {
  std::vector<capture::Measurement> measurements;
  std::vector<capture::Warning> warnings;
};

// The measurement of the subentry, or of every usable subentry of the entry (none when it
// has none).
ExforMeasurements exfor_measurements(const ExforFile& file);

// capture::Error 64 for an entry without a usable subentry.
capture::Error no_usable_subentry(const ExforFile& file);

}  // namespace driver
