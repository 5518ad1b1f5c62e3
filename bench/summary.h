#pragma once
// The closing summary of the benchmark: each figure of a run against its target.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <vector>

#include "instruction_counts.h"
#include "loop_nest_work.h"
#include "process_run.h"
#include "reaction_runs.h"
#include "summary_reporter.h"

namespace bench {

struct ReactionFigures {
  NamedReaction reaction;
  LoopNestWork work;
  ProcessFigures process;                         // several runs of the program
  std::optional<InstructionCounts> instructions;  // where valgrind is installed
};

struct SummaryContext {
  std::string machine;
  std::string table_origin;
  std::uintmax_t table_bytes = 0;
  unsigned default_threads = 1;
  ProcessFigures start_up;  // `capture --version`: the floor of every run
};

void print_summary(std::ostream& out, const SummaryReporter& medians, const SummaryContext& context,
                   const std::vector<ReactionFigures>& reactions);

}  // namespace bench
