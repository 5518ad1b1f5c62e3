#pragma once
// An anonymous temporary file: text that one channel writes and another reads back.

#include <cstdio>
#include <memory>
#include <string_view>

namespace batch {

class ScratchFile {
 public:
  // Creates the file, empty; a failure ends the run with diagnostic 30 on `unit`.
  explicit ScratchFile(int unit);
  int descriptor() const;

  // Appends `bytes`; a failure (a full disk) ends the run with diagnostic 38 on the unit.
  void write(std::string_view bytes);
  // The descriptor, moved back to the first byte for reading the file again.
  int rewound() const;

 private:
  int unit_;
  // Closing the file removes it.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
};

}  // namespace batch
