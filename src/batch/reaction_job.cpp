#include "batch/reaction_job.h"

#include <optional>

#include "batch/scratch_file.h"
#include "capture/files.h"
#include "capture/summary_row.h"
#include "records/band_file.h"
#include "records/directory_lock.h"
#include "records/reaction_records.h"
#include "records/run_files.h"
#include "records/run_record.h"
#include "textio/input_channel.h"
#include "textio/io_failure.h"
#include "textio/output_channel.h"
#include "textio/registry.h"

namespace batch {
namespace {

// The channel number of the file that stands in for the standard error stream.
constexpr int diagnostics_unit = textio::unit::scratch_diagnostics;
constexpr unsigned energy_threads = 1;

// Where the records of a file the directory does not keep go.
constexpr std::string_view discarded = "/dev/null";

std::string kept_or_discarded(bool kept, const std::string& path) {
  return kept ? path : std::string(discarded);
}

// A kept file replaces the earlier one by rename, so that a link in its place is not
// followed out of the batch's tree.
textio::OutputChannel open_kept(int unit, const std::string& name, int diagnostic_fd) {
  return name == discarded ? records::open_in_place(unit, name, diagnostic_fd)
                           : records::open_replacing(unit, name, diagnostic_fd);
}

// The files of the directory that this reaction does not keep, its earlier run record,
// which is written anew only when the reaction ends without a failure, and the band a
// console run left there, which a batch never writes.
std::vector<std::filesystem::path> files_not_kept(const FileSelection& kept,
                                                  const std::filesystem::path& directory,
                                                  const records::ReactionFileNames& paths) {
  std::vector<std::filesystem::path> not_kept{directory / capture::run_record_name,
                                              directory / records::band_file_name};
  if (!kept.console) not_kept.push_back(directory / console_file_name);
  for (const capture::detail::FileId file : capture::detail::connection_order) {
    if (!kept.keeps(file)) not_kept.emplace_back(paths[file]);
  }
  return not_kept;
}

std::vector<std::string> lines_of(const ScratchFile& file) {
  auto channel = textio::InputChannel::console(file.descriptor(), "(diagnostics)");
  channel.rewind();
  std::vector<std::string> lines;
  while (const auto line = channel.next_record()) lines.emplace_back(*line);
  return lines;
}

ReactionOutcome failed(const capture::Error& failure) {
  ReactionOutcome outcome;
  outcome.end.reset();
  outcome.diagnostic = failure.number();
  outcome.messages.emplace_back(failure.what());
  if (textio::location_of(failure)) outcome.messages.push_back(textio::location_line(failure));
  return outcome;
}

// The run after the prompt is answered; a failure becomes the outcome. What an earlier
// batch left goes once the files are this reaction's: the kept files are written anew,
// empty at least, and replace theirs when closed; those in `not_kept` are removed. The
// run record is written last, as `run_record` unless that is empty.
ReactionOutcome compute(const capture::Reaction& reaction, const capture::NuclideTable& table,
                        const records::ReactionFileNames& files,
                        const std::filesystem::path& console_file,
                        const std::vector<std::filesystem::path>& not_kept,
                        const std::filesystem::path& run_record, int diagnostic_fd,
                        const ReactionEnergies& energies) {
  try {
    auto console = open_kept(textio::console_output_unit, console_file.string(), diagnostic_fd);
    records::ReactionChannels channels(files, diagnostic_fd, open_kept);
    console.discard_earlier_content();
    channels.discard_earlier_content();
    std::error_code ignored;  // a file that cannot go is left
    for (const std::filesystem::path& file : not_kept) std::filesystem::remove(file, ignored);
    records::write_prompt(console);
    records::ReactionRecords records(&console, channels);
    capture::SummarySink summary(&records);
    const capture::End end =
        capture::compute(reaction, table, summary, {energy_threads, energies.grid});
    channels.close();
    console.close();
    if (!run_record.empty())
      records::write_run_record(records.run_record(), run_record.string(), diagnostic_fd);
    ReactionOutcome outcome;
    outcome.end = end;
    outcome.found = summary.findings();
    return outcome;
  } catch (const capture::Error& failure) {
    return failed(failure);
  }
}

}  // namespace

ReactionOutcome run_reaction(const capture::Reaction& reaction, const capture::NuclideTable& table,
                             const FileSelection& kept, const std::filesystem::path& directory,
                             const ReactionEnergies& energies) {
  const records::ReactionFileNames paths = records::ReactionFileNames::in(directory.string());
  std::vector<std::filesystem::path> not_kept;
  std::filesystem::path run_record;
  std::optional<records::DirectoryLock> lock;
  if (kept != no_files) {
    std::error_code ignored;  // a directory that cannot be made fails at the first file
    std::filesystem::create_directory(directory, ignored);
    not_kept = files_not_kept(kept, directory, paths);
    run_record = directory / capture::run_record_name;
  }
  records::ReactionFileNames files;
  for (std::size_t i = 0; i < capture::detail::output_file_count; ++i) {
    files.paths[i] = kept_or_discarded(kept.output[i], paths.paths[i]);
  }
  try {
    if (kept != no_files) {
      // A link in the directory's place would lead the files out of the batch's tree.
      std::error_code error;
      if (std::filesystem::is_symlink(std::filesystem::symlink_status(directory, error))) {
        throw textio::IoFailure(textio::Diagnostic::OpenFailure,
                                capture::detail::output_file(capture::detail::FileId::sigma).unit,
                                textio::full_path(paths[capture::detail::FileId::sigma]));
      }
      lock.emplace(directory.string(),
                   capture::detail::output_file(capture::detail::FileId::sigma).unit,
                   paths[capture::detail::FileId::sigma]);
    }
    const ScratchFile diagnostics(diagnostics_unit);
    ReactionOutcome outcome =
        compute(reaction, table, files,
                kept_or_discarded(kept.console, (directory / console_file_name).string()), not_kept,
                run_record, diagnostics.descriptor(), energies);
    // The diagnostics the run went on after come before the one that ended it.
    std::vector<std::string> messages = lines_of(diagnostics);
    messages.insert(messages.end(), outcome.messages.begin(), outcome.messages.end());
    outcome.messages = std::move(messages);
    return outcome;
  } catch (const capture::Error& failure) {
    return failed(failure);
  }
}

}  // namespace batch
