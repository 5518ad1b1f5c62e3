#include "records/console_run.h"

#include <array>

#include "capture/compute.h"
#include "core/table_channel.h"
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

}  // namespace

ConsoleRunEnd run_console(const ConsoleRunFiles& files, textio::InputChannel& console_input,
                          textio::OutputChannel& console_output, unsigned threads,
                          int diagnostic_fd) {
  const DirectoryLock lock(directory_of(files.reaction[FileId::sigma]),
                           output_file(FileId::sigma).unit, files.reaction[FileId::sigma]);
  auto table_channel = files.table_must_exist
                           ? textio::InputChannel::open_existing_file(table_unit, files.table)
                           : textio::InputChannel::open_file(table_unit, files.table);
  ReactionChannels channels(files.reaction, diagnostic_fd);
  const capture::NuclideTable table = capture::detail::table_from_channel(std::move(table_channel));
  const capture::Reaction reaction = ask_for_reaction(console_input, console_output);
  ReactionRecords records(&console_output, channels);
  const capture::End end = capture::compute(reaction, table, records, {threads});
  channels.close();
  return {end, records.warnings()};
}

std::string warning_line(const capture::Warning& warning) {
  return "capture: warning: " + warning.message;
}

}  // namespace records
