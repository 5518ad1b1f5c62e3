#pragma once
// The run record (capture::run_record_name): what a run found, one value a line, so that
// the tools reading a run's directory, its pictures first, take the run's own numbers
// rather than work them out again from the four files. Every name the record uses is
// given once, in run_record.cpp; docs/file-formats.md lists them, held to them by a test.

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "capture/result.h"
#include "textio/registry.h"

namespace records {

// The channel number diagnostics give the run record.
inline constexpr int run_record_unit = textio::unit::run_record;

// The extent of a curve: its first and last abscissa and its number of points.
struct CurveExtent {
  double first = std::numeric_limits<double>::quiet_NaN();
  double last = std::numeric_limits<double>::quiet_NaN();
  std::int64_t points = 0;

  void add(double x);
};

// What the record holds, gathered as a computation hands its stages over.
struct RunRecord {
  capture::Reaction reaction;
  capture::End end = capture::End::Complete;
  capture::Barrier barrier;  // the scan's numbers; every number once complete
  // fm, the distance of the scan's first point at Vpocket, the bottom of the pocket; NaN
  // when no point is there. The record gives it when the scan found a pocket.
  double Rpocket = std::numeric_limits<double>::quiet_NaN();
  CurveExtent distribution;  // B (MeV) of the barrier distribution
  CurveExtent energies;      // E (MeV) of the excitation function
  // The codes, in the run's order; the scan found no barrier, or no pocket, exactly when
  // they hold its warning.
  std::vector<std::string> warnings;

  // The radial scan's stage: its reaction, points and barrier.
  void scan(const capture::Reaction& reaction, std::span<const capture::PotentialPoint> points,
            const capture::Barrier& scanned);
};

// The record's lines, each without its end: "name value" or "name value unit".
std::vector<std::string> run_record_lines(const RunRecord& record);

// Writes the record as the file `path`, under a temporary name renamed into place when
// it is complete (as the batch writes its kept files); diagnostics name `path` on
// run_record_unit.
void write_run_record(const RunRecord& record, const std::string& path, int diagnostic_fd);

}  // namespace records
