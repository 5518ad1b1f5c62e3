#pragma once
// Output channels on the files of a temporary directory, for the tests of code that
// writes records: the records each file received and the diagnostics reported.

#include <fcntl.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/test_files.h"
#include "textio/channel_file.h"
#include "textio/io_failure.h"
#include "textio/output_channel.h"

namespace test_support {

class OutputFiles {
 public:
  OutputFiles()
      : diagnostics_(::open(path("diagnostics").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)) {}

  // A channel on the file `name`, reporting its diagnostics into this directory.
  textio::OutputChannel open(int unit, std::string_view name) const {
    return textio::OutputChannel::open_file(unit, path(name).string(), diagnostics_.get());
  }

  std::filesystem::path path(std::string_view name) const { return directory_ / name; }
  const std::filesystem::path& directory() const { return directory_.path(); }
  // Where the channels opened here write their diagnostics.
  int diagnostic_fd() const { return diagnostics_.get(); }

  // The records of a file whose channel is closed, without their CR LF ends; a piece
  // after the last CR LF is kept as it is, so that a test sees it.
  std::vector<std::string> records(std::string_view name) const {
    const std::string content = read_file(path(name));
    std::vector<std::string> records;
    std::size_t start = 0;
    for (std::size_t end; (end = content.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
      records.push_back(content.substr(start, end - start));
    }
    if (start < content.size()) records.push_back(content.substr(start));
    return records;
  }

  std::string diagnostics() const { return read_file(path("diagnostics")); }

  // The line of an output conversion diagnostic (63) for the file `name`.
  std::string conversion_diagnostic(int unit, std::string_view name) const {
    return textio::diagnostic_line(textio::Diagnostic::OutputConversion, false, unit,
                                   path(name).string()) +
           "\n";
  }

 private:
  TemporaryDirectory directory_;
  textio::FileDescriptor diagnostics_;
};

}  // namespace test_support
