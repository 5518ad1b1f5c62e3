#pragma once
// Measured excitation functions: cross sections against centre-of-mass energy, read from
// the CSV files of data/measured/ (docs/validation.md gives the format).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/reaction.h"

namespace capture {

// One measured point: energy (MeV, centre of mass), cross section (mb) and its
// uncertainty (mb), NaN where the file gives none.
struct MeasuredPoint {
  double E = 0.0;
  double sigma = 0.0;
  double dsigma = 0.0;
};

// A measured excitation function and its provenance, as the file gives them.
struct Measurement {
  std::string name;                     // "48Ca_248Cm": the "# reaction:" line's name, else the file's
  Reaction reaction;                    // projectile and target
  std::string observable;               // "# observable:", what was measured
  std::string energy;                   // "# energy:", how Ecm_MeV was derived
  std::vector<std::string> sources;     // "# source:" lines
  std::vector<std::string> references;  // "# reference:" lines
  std::vector<MeasuredPoint> points;    // in the order of the file
};

// Reads a measured excitation function. Lines starting with '#' carry the provenance;
// the first other line that is not blank is the header, whose columns Ecm_MeV and
// sigma_mb are required and dsigma_mb optional (found by name, in any order, other
// columns ignored); every further line that is not blank is one point. The reaction is
// `reaction` when given, else the "# reaction:" line's "(A1 Z1 A2 Z2 = 16 8 208 82)" or
// nuclide notation ("16O_208Pb", "16O + 208Pb").
//
// Fails with capture::Error 64 naming the file, the line and, for a field, its column
// (number and name), for example
//   "capture: severe (64): input conversion error, file /data/x.csv, line 9,
//    column 2 (sigma_mb): 'abc' is not a finite number";
// for a field that is not a finite number (a negative cross section or uncertainty
// included), a line with more or fewer fields than the header, a missing column, a
// second "# reaction:" line, no reaction and no points (these at the line behind the
// last). A field is quoted as textio::quoted_excerpt quotes it: at most 40 bytes,
// escaped. A byte-order mark before the first line is skipped. A line longer than 1 MiB
// fails with 66; a file that cannot be opened fails with 9 or 30, as a table file does.
Measurement read_measurement(const std::string& path,
                             const std::optional<Reaction>& reaction = std::nullopt);

// The same for text held in memory; `name` stands for its file in errors and gives the
// Measurement's name when the text has no "# reaction:" line.
Measurement parse_measurement(std::string_view text, const std::string& name,
                              const std::optional<Reaction>& reaction = std::nullopt);

}  // namespace capture
