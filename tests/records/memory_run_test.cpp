// A console run held in memory against the same run on files: the same console, files,
// diagnostics and end, however the run ends; and an output that reaches its capacity
// ends the run as a full device does.

#include <fcntl.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "records/console_run.h"
#include "support/program_run.h"
#include "support/test_files.h"
#include "textio/channel_file.h"
#include "textio/io_failure.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;

const std::string earlier_content = "earlier content\n";

// What a run leaves: the console, the four files by row, the diagnostics, and how it ended.
struct Outputs {
  std::string console;
  std::array<std::string, records::output_file_count> files;
  std::string diagnostics;
  std::string end;
};

// How a run ended: its end and warnings, or its diagnostic.
template <class Run>
std::string end_of(Run run) {
  try {
    const records::ConsoleRunEnd end = run();
    std::string text(capture::end_name(end.end));
    for (const capture::Warning& warning : end.warnings) text += "\n" + records::warning_line(warning);
    return text;
  } catch (const capture::Error& failure) {
    return failure.what();
  }
}

// Runs in a temporary directory holding the table, each output file with earlier content.
class Runs {
 public:
  explicit Runs(const std::string& table) {
    files_.table = (directory_ / "WS4_Beta4.txt").string();
    files_.reaction = records::ReactionFileNames::in(directory_.string());
    table_ = table;
    write_file(files_.table, table_);
  }

  Outputs on_files(const std::string& answer) const {
    for (const std::string& path : files_.reaction.paths) write_file(path, earlier_content);
    write_file(directory_ / "answer", answer);
    Outputs out;
    {
      const textio::FileDescriptor input(::open((directory_ / "answer").c_str(), O_RDONLY));
      const textio::FileDescriptor console(::open((directory_ / "console").c_str(),
                                                  O_WRONLY | O_CREAT | O_TRUNC, 0644));
      const textio::FileDescriptor diagnostics(::open((directory_ / "diagnostics").c_str(),
                                                      O_WRONLY | O_CREAT | O_TRUNC, 0644));
      auto console_input = textio::InputChannel::console(input.get());
      auto console_output =
          textio::OutputChannel::console(console.get(), "/dev/stdout", diagnostics.get());
      out.end = end_of([&] {
        return records::run_console(files_, console_input, console_output, 0, diagnostics.get());
      });
    }
    out.console = read_file(directory_ / "console");
    for (std::size_t i = 0; i < records::output_file_count; ++i) {
      out.files[i] = read_file(files_.reaction.paths[i]);
    }
    out.diagnostics = read_file(directory_ / "diagnostics");
    return out;
  }

  Outputs in_memory(const std::string& answer,
                    std::size_t capacity = records::MemoryRun{}.capacity) const {
    records::MemoryRun run;
    run.table = table_;
    run.answer = answer;
    run.capacity = capacity;
    run.files.fill(earlier_content);
    Outputs out;
    {
      const textio::FileDescriptor diagnostics(::open((directory_ / "diagnostics").c_str(),
                                                      O_WRONLY | O_CREAT | O_TRUNC, 0644));
      out.end = end_of([&] { return records::run_in_memory(files_, run, diagnostics.get()); });
    }
    out.console = run.console;
    out.files = run.files;
    out.diagnostics = read_file(directory_ / "diagnostics");
    return out;
  }

  const records::ConsoleRunFiles& files() const { return files_; }

 private:
  test_support::TemporaryDirectory temporary_;
  fs::path directory_ = fs::canonical(temporary_.path());
  records::ConsoleRunFiles files_;
  std::string table_;
};

struct Case {
  const char* name;
  const char* answer;
  bool short_table;  // two records, where a run loads 10000
  const char* end;   // how the run ends: the start of its end or diagnostic
  bool field_too_narrow = false;  // a value is asterisks, with its diagnostic 63
};

const Case cases[] = {
    {"Complete", "16 8 208 82\n", false, "complete"},
    {"ShallowPocket", "80 34 208 82\n", false, "shallow_pocket"},
    {"ShallowPocketBeyondItsField", "40000 8 208 82\n", false, "shallow_pocket", true},
    {"EnergyGridTooLarge", "250 200 250 200\n", false, "capture: severe (65)"},
    {"AnswerNotANumber", "16 8 lead 82\n", false, "capture: severe (59)"},
    {"AnswerOutOfRange", "16 8 1e999 82\n", false, "capture: severe (64)"},
    {"ShortAnswer", "16 8\n", false, "capture: severe (24)"},
    {"ShortTable", "16 8 208 82\n", true, "capture: severe (24)"},
};

const std::string& table() {
  static const std::string reference = test_support::reference_table();
  return reference;
}

class MemoryRun : public testing::TestWithParam<Case> {};

TEST_P(MemoryRun, WritesWhatTheRunOnFilesWrites) {
  const Case& c = GetParam();
  const std::string short_table = "16 8 -4.737 0 0\n208 82 -21.749 0 0\n";
  const Runs runs(c.short_table ? short_table : table());
  const Outputs on_files = runs.on_files(c.answer);
  const Outputs in_memory = runs.in_memory(c.answer);
  EXPECT_TRUE(on_files.end.starts_with(c.end)) << on_files.end;
  EXPECT_EQ(on_files.diagnostics.find("(63)") != std::string::npos, c.field_too_narrow);
  EXPECT_EQ(in_memory.end, on_files.end);
  EXPECT_EQ(in_memory.console, on_files.console);
  EXPECT_EQ(in_memory.diagnostics, on_files.diagnostics);
  for (std::size_t i = 0; i < records::output_file_count; ++i) {
    EXPECT_EQ(in_memory.files[i], on_files.files[i]) << records::output_files[i].name;
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, MemoryRun, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& test) {
                           return std::string(test.param.name);
                         });

// T.dat reaches the capacity: the run ends with 38 naming it, T.dat holds the first bytes
// of its records up to the capacity, and every other file what it held at that moment.
TEST(MemoryRunCapacity, OutputBeyondItEndsTheRunLikeAFullDevice) {
  const Runs runs(table());
  const Outputs whole = runs.in_memory("16 8 208 82\n");
  const std::size_t capacity = 100000;
  const Outputs cut = runs.in_memory("16 8 208 82\n", capacity);
  using records::FileId;
  const auto row = [](FileId file) { return static_cast<std::size_t>(file); };
  ASSERT_GT(whole.files[row(FileId::transmission)].size(), capacity);
  EXPECT_EQ(cut.end, textio::diagnostic_line(textio::Diagnostic::WriteError, true, 11,
                                             runs.files().reaction[FileId::transmission]));
  EXPECT_EQ(cut.files[row(FileId::transmission)],
            whole.files[row(FileId::transmission)].substr(0, capacity));
  EXPECT_EQ(cut.files[row(FileId::potential)], whole.files[row(FileId::potential)]);
  EXPECT_EQ(cut.files[row(FileId::distribution)], whole.files[row(FileId::distribution)]);
  const std::string& sigma = cut.files[row(FileId::sigma)];
  EXPECT_LT(sigma.size(), whole.files[row(FileId::sigma)].size());
  EXPECT_TRUE(whole.files[row(FileId::sigma)].starts_with(sigma));
}

}  // namespace
