#pragma once
// A file written under a temporary name beside it and put in place whole, so that a
// reader never finds it half written and a failed or killed writer leaves the earlier
// one alone.

#include <filesystem>
#include <string>
#include <string_view>

#include "textio/output_channel.h"

namespace batch {

class ReplacingFile {
 public:
  // Starts "<path>.partial" on channel `unit`. Failures end the run as they would on
  // `path` itself, with its name in the diagnostic.
  ReplacingFile(const std::filesystem::path& path, int unit, int diagnostic_fd = 2);

  // One record, ended by CR LF.
  void write_record(std::string_view characters);
  // Closes the file and renames it to `path`, replacing what was there.
  void commit();

 private:
  template <class Action>
  void as_final_file(Action action);

  std::filesystem::path path_;
  std::filesystem::path partial_;
  textio::OutputChannel channel_;
};

// "<path>.partial", where a ReplacingFile writes before it commits.
std::filesystem::path partial_path(const std::filesystem::path& path);

}  // namespace batch
