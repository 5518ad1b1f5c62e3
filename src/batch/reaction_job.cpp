#include "batch/reaction_job.h"

#include "batch/scratch_file.h"
#include "records/reaction_records.h"
#include "records/run_files.h"
#include "textio/input_channel.h"
#include "textio/io_failure.h"
#include "textio/output_channel.h"

namespace batch {
namespace {

// The channel number of the file that stands in for the standard error stream.
constexpr int diagnostics_unit = 0;
constexpr unsigned energy_threads = 1;

std::vector<std::string> lines_of(const ScratchFile& file) {
  auto channel = textio::InputChannel::console(file.descriptor(), "(diagnostics)");
  channel.rewind();
  std::vector<std::string> lines;
  while (const auto line = channel.next_record()) lines.emplace_back(*line);
  return lines;
}

ReactionOutcome failed(const capture::Error& failure) {
  ReactionOutcome outcome;
  outcome.ending = Ending::Error;
  outcome.diagnostic = failure.number();
  outcome.messages.emplace_back(failure.what());
  return outcome;
}

// Writes the records and keeps what the summary needs.
class OutcomeRecords : public records::ReactionRecords {
 public:
  using ReactionRecords::ReactionRecords;
  void potential(const capture::Reaction& reaction, std::span<const capture::PotentialPoint> points,
                 const capture::Barrier& barrier) override {
    outcome.barrier = barrier;
    ReactionRecords::potential(reaction, points, barrier);
  }
  void barrier(const capture::Reaction& reaction, const capture::Barrier& barrier,
               std::span<const capture::DistributionPoint> distribution,
               std::int64_t energy_count) override {
    outcome.barrier = barrier;
    outcome.energy_count = energy_count;
    ReactionRecords::barrier(reaction, barrier, distribution, energy_count);
  }

  ReactionOutcome outcome;
};

// The run after the prompt is answered; a failure becomes the outcome.
ReactionOutcome compute(const capture::Reaction& reaction, const capture::NuclideTable& table,
                        const records::ReactionFileNames& files,
                        const std::filesystem::path& console_file, int diagnostic_fd) {
  try {
    auto console = textio::OutputChannel::open_file(textio::console_output_unit,
                                                    console_file.string(), diagnostic_fd);
    records::ReactionChannels channels(files, diagnostic_fd);
    // Once the directory is this reaction's, what an earlier batch left in it goes.
    console.discard_earlier_content();
    channels.discard_earlier_content();
    records::write_prompt(console);
    OutcomeRecords records(&console, channels);
    const capture::End end = capture::compute(reaction, table, records, {energy_threads});
    channels.close();
    console.close();
    ReactionOutcome outcome = std::move(records.outcome);
    outcome.ending = end == capture::End::Complete ? Ending::Complete : Ending::ShallowPocket;
    return outcome;
  } catch (const capture::Error& failure) {
    return failed(failure);
  }
}

}  // namespace

ReactionOutcome run_reaction(const capture::Reaction& reaction, const capture::NuclideTable& table,
                             const std::filesystem::path& directory) {
  const records::ReactionFileNames files = records::ReactionFileNames::in(directory.string());
  std::error_code ignored;  // a directory that cannot be made fails at the first file
  std::filesystem::create_directory(directory, ignored);
  try {
    const ScratchFile diagnostics(diagnostics_unit);
    ReactionOutcome outcome =
        compute(reaction, table, files, directory / console_file_name, diagnostics.descriptor());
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
