#include "batch/scratch_file.h"

#include "textio/io_failure.h"

namespace batch {

ScratchFile::ScratchFile(int unit) : file_(std::tmpfile(), &std::fclose) {
  if (!file_) throw textio::IoFailure(textio::Diagnostic::OpenFailure, unit, "(temporary file)");
}

int ScratchFile::descriptor() const { return fileno(file_.get()); }

}  // namespace batch
