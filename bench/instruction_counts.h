#pragma once
// Instruction counts of whole runs of the program under callgrind: figures that do not
// depend on what else the machine is doing.

#include <cstdint>
#include <optional>
#include <string>

#include "workspace.h"

namespace bench {

struct InstructionCounts {
  std::int64_t whole_run = 0;
  std::int64_t table_reading = 0;   // reading every table record once, loading the grid
  std::int64_t table_numbers = 0;   // five per table record
  std::int64_t energy_records = 0;  // rendering the "T.dat" and "sigma_cap.DAT" records
  std::int64_t records = 0;         // records of "T.dat" and "sigma_cap.DAT" per energy
};

// The counts of one run of `program` in the workspace with `answer` typed; none where
// valgrind is not installed or fails.
std::optional<InstructionCounts> count_instructions(const std::string& program,
                                                    const Workspace& workspace,
                                                    const std::string& answer);

}  // namespace bench
