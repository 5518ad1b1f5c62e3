// Computes 16O + 208Pb with a table given on the command line and writes the four files
// into a directory, as another project's program would.

#include <capture/capture.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: consumer TABLE DIRECTORY\n");
    return 2;
  }
  try {
    const auto table = capture::NuclideTable::from_file(argv[1]);
    const capture::Result result = capture::compute(*capture::parse_reaction("16O + 208Pb"), table);
    capture::write_files(result, argv[2]);
    std::printf("%zu energies, Bm = %.3f MeV\n", result.energies.size(), result.barrier.Bm);
  } catch (const capture::Error& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return error.number();
  }
  return 0;
}
