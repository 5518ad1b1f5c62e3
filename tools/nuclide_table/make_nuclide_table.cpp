// make_nuclide_table [FILE]
//
// Writes the default nuclide table (liquid-drop mass excesses, see nuclide_table.h)
// to FILE, or to standard output when no FILE is given.
#include <cstring>
#include <fstream>
#include <iostream>

#include "default_table.h"

namespace {

constexpr const char* kUsage =
    "usage: make_nuclide_table [FILE]\n"
    "Writes a nuclide table of liquid-drop mass excesses (A, Z, mass excess in MeV,\n"
    "two deformation parameters set to 0) to FILE, or to standard output.\n"
    "Save it as WS4_Beta4.txt in the directory where capture runs.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::cerr << kUsage;
    return 2;
  }
  if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
    std::cout << kUsage;
    return 0;
  }

  const auto table = default_table::make_table();
  if (argc == 1) {
    default_table::write_table(std::cout, table);
    std::cout.flush();
    if (!std::cout) {
      std::cerr << "make_nuclide_table: cannot write to standard output\n";
      return 1;
    }
    return 0;
  }

  std::ofstream file(argv[1], std::ios::binary);
  if (!file) {
    std::cerr << "make_nuclide_table: cannot open " << argv[1] << " for writing\n";
    return 1;
  }
  default_table::write_table(file, table);
  file.close();
  if (!file) {
    std::cerr << "make_nuclide_table: error while writing " << argv[1] << "\n";
    return 1;
  }
  std::cerr << "make_nuclide_table: wrote " << table.size() << " records to " << argv[1] << "\n";
  return 0;
}
