#pragma once
// The four files of a run.

#include <span>
#include <string>
#include <string_view>

#include "capture/result.h"

namespace capture {

// A file that a run writes.
struct OutputFile {
  std::string_view name;  // in the run's directory, "sigma_cap.DAT"
  int unit;               // the channel number its diagnostics give
  std::string_view word;  // what `capture --batch ... --files` selects it by, "sigma"
};

// The four files a run writes, in the order the documents list them.
std::span<const OutputFile> output_files();

// The run record: the numbers of a run, one per line, for the tools that read or draw a
// run's directory (docs/file-formats.md). write_files and batch mode write it beside the
// four files, last; a console run does not.
inline constexpr std::string_view run_record_name = "run.txt";

// Writes the files of output_files() for `result` into `directory` (which must exist),
// byte for byte as the console program writes them for the same reaction: each file
// replaced by its first record, a file that receives no record (a shallow-pocket result
// writes only "Potential.DAT") left as it was; then the run record, replaced. The band
// file a console run given --band left there ("sigma_band.DAT") is removed first. A value too wide for its field is written
// as asterisks with a diagnostic 63 on the standard error stream. A file that cannot be written fails with capture::Error. One writer at a
// time: while another run or call writes the directory (it holds the lock on
// "sigma_cap.DAT"), this one fails at once with capture::Error 75 and writes nothing.
// Each file is handed to the system as soon as its last record is written, so a failure
// of a later file (a full disk) leaves the earlier ones complete.
void write_files(const Result& result, const std::string& directory);

}  // namespace capture
