#include "fuzz_tables.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

namespace fuzzing {
namespace {

constexpr std::size_t loaded_records = 10000;
constexpr std::size_t max_table_size = std::size_t{1} << 20;

// A table of plausible nuclides: Z = 1..118, each with a band of neutron numbers,
// smooth mass excesses and small deformations, 10000 records in all, written with no
// more digits than they need, as reading every record is much of a run's cost.
std::string base_table() {
  std::string table;
  std::size_t records = 0;
  for (int Z = 1; records < loaded_records; Z = Z % 118 + 1) {
    for (int N = Z / 2 + 1; N <= Z * 3 / 2 + 10 && records < loaded_records; ++N, ++records) {
      const int A = Z + N;
      const double mass_excess = 0.02 * (N - Z) * (N - Z) - 0.3 * A + 12.0;
      char record[64];
      std::snprintf(record, sizeof record, "%d %d %.3f %.3f %.4f\n", A, Z, mass_excess,
                    0.001 * (A % 300), -0.0005 * (Z % 50));
      table += record;
    }
  }
  return table;
}

}  // namespace

void table_text(int shape, std::string_view block, std::string& table) {
  static const std::string base = base_table();
  table.clear();
  switch (shape) {
    case 0:
      table = block;
      return;
    case 1: {
      const bool ends_line = !block.empty() && block.back() == '\n';
      const auto lines_per_block =
          static_cast<std::size_t>(std::count(block.begin(), block.end(), '\n')) + !ends_line;
      for (std::size_t lines = 0; lines <= loaded_records && table.size() < max_table_size;
           lines += lines_per_block) {
        table += block;
        if (!ends_line) table += '\n';
      }
      return;
    }
    case 2:
      table = block;
      table += base;
      return;
    default:
      table = base;
      table += block;
  }
}

}  // namespace fuzzing
