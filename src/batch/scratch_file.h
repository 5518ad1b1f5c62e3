#pragma once
// An anonymous temporary file: text that one channel writes and another reads back.

#include <cstdio>
#include <memory>

namespace batch {

class ScratchFile {
 public:
  // Creates the file, empty; a failure ends the run with diagnostic 30 on `unit`.
  explicit ScratchFile(int unit);
  int descriptor() const;

 private:
  // Closing the file removes it.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
};

}  // namespace batch
