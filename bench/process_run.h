#pragma once
// The program run as a user runs it: its wall time and its peak resident memory.

#include <cstdint>
#include <filesystem>
#include <string>

namespace bench {

struct ProcessRun {
  double seconds = 0.0;                // from the start of the process to its exit
  std::int64_t peak_resident_kib = 0;  // "Maximum resident set size" of /usr/bin/time -v,
                                       // which reads the same figure from wait4(2)
};

// Runs `program` in `directory` with `answer` on its standard input.
ProcessRun run_program(const std::string& program, const std::filesystem::path& directory,
                       const std::string& answer);

}  // namespace bench
