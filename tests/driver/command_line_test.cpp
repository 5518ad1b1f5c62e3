// The command line: the console dialogue, with or without options, or a batch.

#include "driver/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "capture/version.h"
#include "support/program_run.h"
#include "support/test_files.h"

namespace {

using driver::Command;

Command parse(std::vector<std::string_view> arguments) {
  return driver::parse_command_line(arguments);
}

TEST(ParseCommandLine, ChoosesTheMode) {
  EXPECT_EQ(parse({}).kind, Command::Kind::Interactive);
  EXPECT_EQ(parse({"--strict"}).kind, Command::Kind::Interactive);
  EXPECT_EQ(parse({"--table", "t.txt"}).kind, Command::Kind::Interactive);
  EXPECT_EQ(parse({"--help"}).kind, Command::Kind::Help);
  EXPECT_EQ(parse({"-h"}).kind, Command::Kind::Help);
  EXPECT_EQ(parse({"--version"}).kind, Command::Kind::Version);
  EXPECT_EQ(parse({"--batch", "r.txt", "--help"}).kind, Command::Kind::Help);
}

TEST(ParseCommandLine, TakesConsoleOptionsInAnyOrderAndForm) {
  const Command plain = parse({});
  EXPECT_EQ(plain.console.table, std::nullopt);
  EXPECT_FALSE(plain.console.strict);

  for (const auto& arguments : std::vector<std::vector<std::string_view>>{
           {"--table", "t.txt", "--strict"}, {"--strict", "--table=t.txt"}}) {
    const Command command = parse(arguments);
    ASSERT_EQ(command.kind, Command::Kind::Interactive) << command.error;
    EXPECT_EQ(command.console.table, "t.txt");
    EXPECT_TRUE(command.console.strict);
  }
  EXPECT_FALSE(parse({"--table", "t.txt"}).console.strict);
  EXPECT_EQ(parse({"--strict"}).console.table, std::nullopt);
}

TEST(ParseCommandLine, TakesBatchOptionsInAnyOrderAndForm) {
  const Command defaults = parse({"--batch", "r.txt"});
  ASSERT_EQ(defaults.kind, Command::Kind::Batch);
  EXPECT_EQ(defaults.batch.reactions, "r.txt");
  EXPECT_EQ(defaults.batch.table, "WS4_Beta4.txt");
  EXPECT_EQ(defaults.batch.out, ".");
  EXPECT_EQ(defaults.batch.jobs, 0u);
  EXPECT_FALSE(defaults.batch.strict);

  for (const auto& arguments : std::vector<std::vector<std::string_view>>{
           {"--batch", "r.txt", "--table", "t.txt", "--out", "o", "--jobs", "3", "--strict"},
           {"--jobs=3", "--strict", "--out=o", "--table=t.txt", "--batch=r.txt"}}) {
    const Command command = parse(arguments);
    ASSERT_EQ(command.kind, Command::Kind::Batch) << command.error;
    EXPECT_EQ(command.batch.reactions, "r.txt");
    EXPECT_EQ(command.batch.table, "t.txt");
    EXPECT_EQ(command.batch.out, "o");
    EXPECT_EQ(command.batch.jobs, 3u);
    EXPECT_TRUE(command.batch.strict);
  }
}

TEST(ParseCommandLine, RejectsWhatItCannotTake) {
  struct Case {
    std::vector<std::string_view> arguments;
    const char* error;
  };
  const Case cases[] = {
      {{"--bogus"}, "capture: unknown argument '--bogus'"},
      {{"r.txt"}, "capture: unknown argument 'r.txt'"},
      {{"--batch"}, "capture: option --batch needs a value"},
      {{"--batch="}, "capture: option --batch needs a value"},
      {{"--batch", "--out", "o"}, "capture: option --batch needs a value"},
      {{"--batch", "a", "--batch", "b"}, "capture: option --batch given twice"},
      {{"--out", "o"}, "capture: options other than --table and --strict need --batch REACTIONS"},
      {{"--strict", "--jobs", "2"},
       "capture: options other than --table and --strict need --batch REACTIONS"},
      {{"--merge", "d", "--strict"}, "capture: --merge DIR takes no other option"},
      {{"--table"}, "capture: option --table needs a value"},
      {{"--table", "--strict"}, "capture: option --table needs a value"},
      {{"--strict=yes"}, "capture: option --strict takes no value"},
      {{"--strict", "--batch", "r", "--strict"}, "capture: option --strict given twice"},
      {{"--batch", "r", "--jobs", "0"},
       "capture: --jobs needs a whole number of at least 1, not '0'"},
      {{"--batch", "r", "--jobs", "-2"},
       "capture: --jobs needs a whole number of at least 1, not '-2'"},
      {{"--batch", "r", "--jobs", "2x"},
       "capture: --jobs needs a whole number of at least 1, not '2x'"},
      {{"--batch", "r", "--jobs", "99999999999"},
       "capture: --jobs needs a whole number of at least 1, not '99999999999'"},
  };
  for (const Case& c : cases) {
    const Command command = parse(c.arguments);
    EXPECT_EQ(command.kind, Command::Kind::Invalid);
    EXPECT_EQ(command.error, c.error);
  }
}

TEST(CaptureProgram, AnswersHelpVersionAndInvalidArgumentsOnTheRightStream) {
  test_support::TemporaryDirectory dir;
  const auto help = test_support::run_capture_program(dir.path(), "", {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.output, driver::usage_text());
  EXPECT_EQ(help.errors, "");

  const auto version = test_support::run_capture_program(dir.path(), "", {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, "capture " + std::string(capture::version) + "\n");

  const auto invalid = test_support::run_capture_program(dir.path(), "", {"--bogus"});
  EXPECT_EQ(invalid.status, 2);
  EXPECT_EQ(invalid.output, "");
  EXPECT_EQ(invalid.errors,
            "capture: unknown argument '--bogus'\nTry 'capture --help' for more information.\n");
  // None of them is a run: no table is created, nothing is written.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
