#pragma once
// Small nuclide tables written into a temporary directory and read on channel 1.

#include <string>
#include <string_view>

#include "support/test_files.h"
#include "textio/input_channel.h"

namespace nuclide_test {

class TableFile {
 public:
  explicit TableFile(std::string_view content) { test_support::write_file(path(), content); }
  textio::InputChannel open() const { return textio::InputChannel::open_file(1, path().string()); }

 private:
  std::filesystem::path path() const { return directory_ / "WS4_Beta4.txt"; }
  test_support::TemporaryDirectory directory_;
};

// `count` records of a free neutron: the load skips them (Z = 0) and no lookup in
// these tests asks for them, so they fill a table up to the loaded record count.
inline std::string neutron_records(int count) {
  std::string records;
  for (int i = 0; i < count; ++i) records += "1 0 8.071 0 0\n";
  return records;
}

}  // namespace nuclide_test
