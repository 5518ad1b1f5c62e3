#include "fuzz_tables.h"

#include <algorithm>
#include <cstddef>

namespace fuzzing {
namespace {

constexpr std::size_t loaded_records = 10000;
constexpr std::size_t max_table_size = std::size_t{1} << 20;

// A table of plausible nuclides: Z = 1..118, each with a band of neutron numbers,
// smooth mass excesses and small deformations, 10000 records in all.
std::string base_table() {
  std::string table;
  std::size_t records = 0;
  for (int Z = 1; records < loaded_records; Z = Z % 118 + 1) {
    for (int N = Z / 2 + 1; N <= Z * 3 / 2 + 10 && records < loaded_records; ++N, ++records) {
      const int A = Z + N;
      const double mass_excess = 0.02 * (N - Z) * (N - Z) - 0.3 * A + 12.0;
      table += std::to_string(A) + " " + std::to_string(Z) + " " + std::to_string(mass_excess) +
               " " + std::to_string(0.001 * (A % 300)) + " " + std::to_string(-0.0005 * (Z % 50)) +
               "\n";
    }
  }
  return table;
}

}  // namespace

std::string table_text(int shape, std::string block) {
  static const std::string base = base_table();
  switch (shape) {
    case 0:
      return block;
    case 1: {
      if (block.empty() || block.back() != '\n') block += '\n';
      std::string table;
      std::size_t lines = 0;
      while (lines <= loaded_records && table.size() < max_table_size) {
        table += block;
        lines += static_cast<std::size_t>(std::count(block.begin(), block.end(), '\n'));
      }
      return table;
    }
    case 2:
      return block + base;
    default:
      return base + block;
  }
}

}  // namespace fuzzing
