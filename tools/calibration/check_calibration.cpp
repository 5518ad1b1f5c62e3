// check_calibration QUANTILES CLASSES: reads the two files of a calibration as the library
// reads the one it carries, so that the build refuses a calibration the library could not
// use (a file cut short, a header alone, a number that is not finite, a class missing)
// rather than build a program that fails at its first band. A refusal is one line,
// "line LINE of FILE: what is wrong", and exit status 1.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

#include "capture/band.h"

namespace {

// The whole file, or nothing when it cannot be read.
bool read_whole(const char* path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return file.good() || file.eof();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: check_calibration QUANTILES CLASSES\n", stderr);
    return 2;
  }
  std::string quantiles, classes;
  for (const auto& [path, text] : {std::pair{argv[1], &quantiles}, std::pair{argv[2], &classes}}) {
    if (!read_whole(path, *text)) {
      std::fprintf(stderr, "%s: cannot be read\n", path);
      return 1;
    }
  }
  try {
    const capture::Calibration calibration(quantiles, classes, argv[1], argv[2]);
  } catch (const std::invalid_argument& refused) {
    std::fprintf(stderr, "%s\n", refused.what());
    return 1;
  }
  return 0;
}
