#include "records/console_run.h"

#include <array>
#include <filesystem>
#include <optional>

#include "capture/compute.h"
#include "core/table_channel.h"
#include "records/band_file.h"
#include "records/directory_lock.h"
#include "records/reaction_records.h"
#include "textio/free_form_reader.h"

namespace records {
namespace {

capture::Reaction ask_for_reaction(textio::InputChannel& console_input,
                                   textio::OutputChannel& console_output) {
  write_prompt(console_output);
  std::array<double, 4> answer{};
  textio::read_free_form(console_input, answer);
  return {answer[0], answer[1], answer[2], answer[3]};
}

// A run from the moment its table and files are connected. `band_file` is the path of
// the band file of a run on disk; a run in memory has none, nor a band.
ConsoleRunEnd run_connected(textio::InputChannel table_channel, ReactionChannels& channels,
                            textio::InputChannel& console_input,
                            textio::OutputChannel& console_output, unsigned threads,
                            const ConsoleChoices& choices,
                            const std::optional<std::string>& band_file, int diagnostic_fd) {
  const capture::NuclideTable table = capture::detail::table_from_channel(std::move(table_channel));
  const capture::Reaction reaction =
      choices.reaction ? *choices.reaction : ask_for_reaction(console_input, console_output);
  ReactionRecords records(&console_output, channels);
  // A band belongs to the four files beside it. An earlier run's goes just before this
  // run's first record replaces their content, given a band or not, so that it never
  // stands beside another run's files; a run that fails before leaves both as they were.
  if (band_file) {
    std::error_code ignored;  // one that cannot go fails a run given --band as it writes it
    std::filesystem::remove(*band_file, ignored);
  }
  // Only a run given a band keeps its cross sections for it.
  std::optional<SigmaKeeper> kept;
  if (choices.band) kept.emplace(records);
  capture::ResultSink& sink = kept ? static_cast<capture::ResultSink&>(*kept) : records;
  const capture::End end = capture::compute(reaction, table, sink, {threads, choices.energies});
  channels.close();
  ConsoleRunEnd run_end{end, records.warnings()};
  if (kept) {
    const std::optional<capture::Band> band = kept->band(*choices.band);
    write_band_file(band_file.value(), *kept, *choices.band, band, diagnostic_fd);
    if (band) {
      run_end.warnings.insert(run_end.warnings.end(), band->warnings.begin(), band->warnings.end());
    }
  }
  return run_end;
}

}  // namespace

std::string band_file_path(const ConsoleRunFiles& files) {
  return (std::filesystem::path(files.reaction[FileId::sigma]).parent_path() / band_file_name)
      .string();
}

ConsoleRunEnd run_console(const ConsoleRunFiles& files, textio::InputChannel& console_input,
                          textio::OutputChannel& console_output, unsigned threads,
                          int diagnostic_fd, const ConsoleChoices& choices) {
  const DirectoryLock lock(directory_of(files.reaction[FileId::sigma]),
                           output_file(FileId::sigma).unit, files.reaction[FileId::sigma]);
  auto table_channel = files.table_must_exist
                           ? textio::InputChannel::open_existing_file(table_unit, files.table)
                           : textio::InputChannel::open_file(table_unit, files.table);
  ReactionChannels channels(files.reaction, diagnostic_fd);
  return run_connected(std::move(table_channel), channels, console_input, console_output,
                       threads, choices, band_file_path(files), diagnostic_fd);
}

ConsoleRunEnd run_in_memory(const ConsoleRunFiles& files, MemoryRun& run, int diagnostic_fd) {
  auto table_channel =
      textio::InputChannel::from_text(table_unit, textio::full_path(files.table), run.table);
  ReactionChannels channels(files.reaction, run.files, run.capacity, diagnostic_fd);
  auto console_input = textio::InputChannel::from_text(textio::console_input_unit, "/dev/stdin",
                                                       run.answer, true);
  auto console_output = textio::OutputChannel::in_memory(
      textio::console_output_unit, "/dev/stdout", run.console, run.capacity, diagnostic_fd);
  const ConsoleRunEnd end = run_connected(std::move(table_channel), channels, console_input,
                                          console_output, 1, {}, std::nullopt, diagnostic_fd);
  console_output.close();
  return end;
}

std::string warning_line(const capture::Warning& warning) {
  return "capture: warning: " + warning.message;
}

}  // namespace records
