#pragma once
// The program run as a user runs it: its wall time, CPU time, page faults and peak
// resident memory, the figures of the operating system's own accounting.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

struct ProcessRun {
  double seconds = 0.0;                // from the start of the process to its exit
  double cpu_seconds = 0.0;            // user and system time
  std::int64_t minor_faults = 0;       // pages the process touched for the first time
  std::int64_t peak_resident_kib = 0;  // "Maximum resident set size" of /usr/bin/time -v,
                                       // which reads the same figure from wait4(2)
};

// Runs `program` with `arguments` in `directory`, with `answer` and a line end on its
// standard input (an empty one without `answer`).
ProcessRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                       const std::filesystem::path& directory, const std::string& answer);

// The same, `runs` times: each figure of `median` is the median of the runs, and beside
// it the least wall time (other jobs on a shared machine only ever slow a run down).
struct ProcessFigures {
  ProcessRun median;
  double least_seconds = 0.0;
};
ProcessFigures measure_program(const std::string& program, const std::vector<std::string>& arguments,
                               const std::filesystem::path& directory, const std::string& answer,
                               int runs);

}  // namespace bench
