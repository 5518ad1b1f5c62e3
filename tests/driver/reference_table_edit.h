#pragma once
// The reference nuclide table with one record changed, for runs on a damaged table.

#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "support/program_run.h"

namespace driver_tests {

// The reference table with the record of nuclide (A, Z) replaced by `replacement` (a
// line with its line feed, or nothing to remove the record).
inline std::string reference_table_replacing(int A, int Z, std::string_view replacement) {
  std::string table = test_support::reference_table();
  for (std::size_t at = 0; at < table.size(); at = table.find('\n', at) + 1) {
    std::istringstream record(table.substr(at, 24));
    int record_A = 0, record_Z = 0;
    if (record >> record_A >> record_Z && record_A == A && record_Z == Z) {
      table.replace(at, table.find('\n', at) + 1 - at, replacement);
      return table;
    }
  }
  throw std::logic_error("nuclide not in the reference table");
}

}  // namespace driver_tests
