#pragma once
// The names under which the benchmarks are registered and the summary finds them.

#include <string>

namespace bench::names {

inline const std::string std_exp = "std_exp";
inline const std::string table_pass = "table_pass";
inline std::string whole_run(const std::string& reaction) { return "whole_run/" + reaction; }
inline std::string phases(const std::string& reaction, unsigned threads) {
  return "phases/" + reaction + "/" + std::to_string(threads) + "_thread" +
         (threads == 1 ? "" : "s");
}
inline std::string loop_nest(const std::string& reaction) { return "loop_nest/" + reaction; }
inline std::string records(const std::string& reaction) { return "records/" + reaction; }
inline std::string batch(unsigned jobs) {
  return "batch_of_200_reactions/jobs:" + std::to_string(jobs);
}

inline std::string chart_scan(unsigned jobs) { return "chart_scan/jobs:" + std::to_string(jobs); }
// The chart scan's pairs and the energies of each.
inline constexpr int chart_scan_pairs = 10000;
inline constexpr const char* chart_scan_energies = "E*=30,40,50";

// Arguments of the std::exp benchmark per iteration.
inline constexpr int exp_arguments = 4096;

}  // namespace bench::names
