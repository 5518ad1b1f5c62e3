// The command line: the console dialogue, with or without options, or a batch.

#include "driver/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/reaction_list.h"
#include "capture/reaction.h"
#include "capture/version.h"
#include "support/program_run.h"
#include "support/test_files.h"
#include "textio/registry.h"

namespace {

using driver::Command;

// Takes string_views so each test can pass a brace list of literals; string literals have static
// storage, so the views stay valid for the whole parse.
Command parse(std::vector<std::string_view> arguments) {
  return driver::parse_command_line(arguments);
}

// Command::Kind picks one of the program's modes. Every option that is not help or version still
// leaves the mode to the rest of the line.
TEST(ParseCommandLine, ChoosesTheMode) {
  // No arguments at all means the console dialogue, with no table and no --strict.
  EXPECT_EQ(parse({}).kind, Command::Kind::Interactive);
  EXPECT_EQ(parse({"--strict"}).kind, Command::Kind::Interactive);
  EXPECT_EQ(parse({"--table", "t.txt"}).kind, Command::Kind::Interactive);
  EXPECT_EQ(parse({"--help"}).kind, Command::Kind::Help);
  EXPECT_EQ(parse({"-h"}).kind, Command::Kind::Help);
  EXPECT_EQ(parse({"--version"}).kind, Command::Kind::Version);
  // --help outranks a well-formed batch as well as misuse: the whole line is scanned for it before
  // anything else is judged.
  EXPECT_EQ(parse({"--batch", "r.txt", "--help"}).kind, Command::Kind::Help);
  // Help and version win over any misuse.
  EXPECT_EQ(parse({"--bogus", "--help"}).kind, Command::Kind::Help);
  // Order does not matter: "-h" first still gives Help, though "--bogus" alone would be refused.
  EXPECT_EQ(parse({"-h", "--bogus"}).kind, Command::Kind::Help);
  // A value attached to --help is not an error, unlike "--strict=yes", which the refusal cases
  // reject.
  EXPECT_EQ(parse({"--help=yes"}).kind, Command::Kind::Help);
  // --version is likewise chosen before the unknown "--bogus" after it is reported.
  EXPECT_EQ(parse({"--version", "--bogus"}).kind, Command::Kind::Version);
}

TEST(ParseCommandLine, TakesConsoleOptionsInAnyOrderAndForm) {
  const Command plain = parse({});
  // With no --table the console's table stays empty (nullopt), unlike a batch, whose table
  // defaults to "WS4_Beta4.txt".
  EXPECT_EQ(plain.console.table, std::nullopt);
  EXPECT_FALSE(plain.console.strict);

  // Both orders and both spellings, the value as the next argument or after "=", must give the
  // same Command.
  for (const auto& arguments : std::vector<std::vector<std::string_view>>{
           {"--table", "t.txt", "--strict"}, {"--strict", "--table=t.txt"}}) {
    const Command command = parse(arguments);
    ASSERT_EQ(command.kind, Command::Kind::Interactive) << command.error;
    EXPECT_EQ(command.console.table, "t.txt");
    EXPECT_TRUE(command.console.strict);
  }
  // Each console option is independent: giving one leaves the other at its default.
  EXPECT_FALSE(parse({"--table", "t.txt"}).console.strict);
  EXPECT_EQ(parse({"--strict"}).console.table, std::nullopt);
}

TEST(ParseCommandLine, TakesBatchOptionsInAnyOrderAndForm) {
  // --batch alone shows every default the batch carries.
  const Command defaults = parse({"--batch", "r.txt"});
  ASSERT_EQ(defaults.kind, Command::Kind::Batch);
  EXPECT_EQ(defaults.batch.reactions, "r.txt");
  EXPECT_EQ(defaults.batch.table, "WS4_Beta4.txt");
  EXPECT_EQ(defaults.batch.out, ".");
  // The default of 0 is a value the user cannot give, since "--jobs 0" is refused below.
  EXPECT_EQ(defaults.batch.jobs, 0u);
  EXPECT_FALSE(defaults.batch.strict);

  // The second line reverses the order and writes every valued option in "=" form, with --batch
  // last.
  for (const auto& arguments : std::vector<std::vector<std::string_view>>{
           {"--batch", "r.txt", "--table", "t.txt", "--out", "o", "--jobs", "3", "--strict"},
           {"--jobs=3", "--strict", "--out=o", "--table=t.txt", "--batch=r.txt"}}) {
    // ASSERT stops this iteration on a wrong kind, so the error text is printed instead of
    // misleading field checks.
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
  // Each case expects the exact error of parse_command_line; it has no "Try 'capture --help'"
  // line, which only the program adds when it prints the error, as the run test checks.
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
      {{"--batch", "r", "--jobs", "0x10"},
       "capture: --jobs needs a whole number of at least 1, not '0x10'"},
      {{"--batch", "r", "--jobs", "+3"},
       "capture: --jobs needs a whole number of at least 1, not '+3'"},
      {{"--batch", "r", "--jobs", "2.5"},
       "capture: --jobs needs a whole number of at least 1, not '2.5'"},
      {{"--batch", "r", "--jobs", "2", "--jobs", "3"}, "capture: option --jobs given twice"},
      // Which options go together.
      {{"--compare", "m.csv", "--jobs", "2"},
       "capture: --compare FILE takes only --table and --strict"},
      {{"--compare", "m.csv", "--files", "all"},
       "capture: --compare FILE takes only --table and --strict"},
      {{"--out", "o", "--compare", "m.csv"},
       "capture: --compare FILE takes only --table and --strict"},
      {{"--compare", "m.csv", "--merge", "d"}, "capture: --merge DIR takes no other option"},
      {{"--merge", "d", "--compare", "m.csv"}, "capture: --merge DIR takes no other option"},
      {{"--batch", "r", "--files", "all", "--summary-only", "--merge", "d"},
       "capture: --merge DIR takes no other option"},
      {{"--quiet"}, "capture: options other than --table and --strict need --batch REACTIONS"},
      {{"--summary-only"},
       "capture: options other than --table and --strict need --batch REACTIONS"},
      {{"--files", "all"},
       "capture: options other than --table and --strict need --batch REACTIONS"},
      {{"--shard", "1/2"},
       "capture: options other than --table and --strict need --batch REACTIONS"},
      {{"--resume", "--table", "t"},
       "capture: options other than --table and --strict need --batch REACTIONS"},
      {{"--jobs", "0"}, "capture: options other than --table and --strict need --batch REACTIONS"},
      {{"--out", "o", "--at", "E*=30"}, "capture: --at SPEC needs --batch REACTIONS"},
      {{"--batch", "r", "--compare", "m.csv"},
       "capture: --compare FILE takes only --table and --strict"},
      {{"--batch", "r", "--band", "0.68"},
       "capture: --band LEVEL in a batch gives the band of the --at columns: give --at too"},
      // Refused where the first of them would be taken, before a later value.
      {{"--batch", "r", "--jobs", "0", "--reaction", "48Ca+249Bk"},
       "capture: --reaction and --batch exclude each other"},
      // How each option is written.
      {{"--compare"}, "capture: option --compare needs a value"},
      {{"--table="}, "capture: option --table needs a value"},
      {{"--merge="}, "capture: option --merge needs a value"},
      {{"--batch", "r", "--out"}, "capture: option --out needs a value"},
      {{"--batch", "r", "--files"}, "capture: option --files needs a value"},
      {{"--batch", "r", "--summary-only=x"}, "capture: option --summary-only takes no value"},
      {{"--batch", "r", "--quiet", "--quiet"}, "capture: option --quiet given twice"},
      {{"--batch=r", "--batch=r"}, "capture: option --batch given twice"},
      {{"--merge", "d", "--merge", "e"}, "capture: option --merge given twice"},
      {{"--compare", "m.csv", "--strict", "--table", "t", "--strict"},
       "capture: option --strict given twice"},
      {{"--strict", "--strict"}, "capture: option --strict given twice"},
      {{"--bogus", "--batch"}, "capture: unknown argument '--bogus'"},
      {{"--batch", "r", "extra"}, "capture: unknown argument 'extra'"},
      {{"--batch", "r", "--out", "-x"}, "capture: unknown argument '-x'"},
      {{"--batch", "r", "--Strict"}, "capture: unknown argument '--Strict'"},
      {{"-x"}, "capture: unknown argument '-x'"},
  };
  // Every case must give Invalid and exactly its text, so a change in wording or in which check
  // fires first fails here.
  for (const Case& c : cases) {
    const Command command = parse(c.arguments);
    // SCOPED_TRACE labels any failure with the expected error, since the arguments themselves are
    // not printed.
    SCOPED_TRACE(c.error);
    EXPECT_EQ(command.kind, Command::Kind::Invalid);
    EXPECT_EQ(command.error, c.error);
  }
}

// --reaction and a line of a batch's list are two doors to one reader: each form of a
// reaction is read alike at both, and each refusal is the same diagnostic and says the
// same why.
TEST(ParseCommandLine, ReadsAReactionAsABatchLineReadsIt) {
  // One form of a reaction, checked both through --reaction and as a line of a batch list.
  struct Case {
    const char* text;
    std::optional<capture::Reaction> reaction;  // empty: refused with `diagnostic`, for `why`
    // The numeric code the batch line reports for a refusal, compared with line->diagnostic.
    int diagnostic = 0;
    // The explanation expected after the "capture: --reaction 'TEXT': " prefix.
    const char* why = "";
  };
  // The lead-in a refusal gets when the text was read as the four numbers rather than as notation.
  const std::string numbers_wanted =
      "neither nuclide notation, as in 48Ca+249Bk, nor the four numbers A1 Z1 A2 Z2: ";
  // Number forms follow list-directed reading: "48,,249,97" leaves Z1 at 0 for the empty field;
  // "2*48 249 97" repeats 48, giving A1 = 48, Z1 = 48, A2 = 249, Z2 = 97; "/" ends the read,
  // leaving A2 and Z2 at 0; words after the fourth number are ignored.
  const Case cases[] = {
      {"48Ca+249Bk", capture::Reaction{48, 20, 249, 97}},
      {"48ca + 249BK", capture::Reaction{48, 20, 249, 97}},
      {"Ca-48 Bk249", capture::Reaction{48, 20, 249, 97}},
      {"48 20 249 97", capture::Reaction{48, 20, 249, 97}},
      {"48,20,249,97", capture::Reaction{48, 20, 249, 97}},
      {"48 20 249 97 and more", capture::Reaction{48, 20, 249, 97}},
      {"48.5 20 2.49e2 97", capture::Reaction{48.5, 20, 249, 97}},
      {"48,,249,97", capture::Reaction{48, 0, 249, 97}},
      {"2*48 249 97", capture::Reaction{48, 48, 249, 97}},
      {"48 20 /", capture::Reaction{48, 20, 0, 0}},
      {"1n+208Pb", std::nullopt, 59, "\"1n\" is the neutron, which has no notation"},
      {"48Ca", std::nullopt, 59, "\"48Ca\" is not a reaction"},
      {"48 20 249", std::nullopt, 24,
       "end-of-file during read: the text ends before the fourth number"},
      {"48 20 x 97", std::nullopt, 59, "list-directed I/O syntax error at column 7, 'x'"},
  };
  // Every case text becomes one line of a list file, so the list's lines come back in the order of
  // the cases.
  test_support::TemporaryDirectory dir;
  std::string list;
  for (const Case& c : cases) list += std::string(c.text) + "\n";
  test_support::write_file(dir / "list", list);
  const batch::ReactionList batch_list((dir / "list").string());
  // lines() is taken once and next() is called once per case, keeping each batch line paired with
  // its case.
  auto lines = batch_list.lines();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<batch::ReactionLine> line = lines.next();
    ASSERT_TRUE(line);
    // The same text goes through the command line; both paths must agree on everything checked
    // below.
    const Command command = parse({"--reaction", c.text});
    if (c.reaction) {
      // Kind is asserted before console.reaction is dereferenced, so an unexpected refusal shows
      // its error rather than crashing.
      ASSERT_EQ(command.kind, Command::Kind::Interactive) << command.error;
      ASSERT_TRUE(line->reaction) << line->message;
      // Each of the four numbers is compared for both readings, the command line's and the batch
      // line's.
      for (const capture::Reaction& read : {*command.console.reaction, *line->reaction}) {
        EXPECT_EQ(read.A1, c.reaction->A1);
        EXPECT_EQ(read.Z1, c.reaction->Z1);
        EXPECT_EQ(read.A2, c.reaction->A2);
        EXPECT_EQ(read.Z2, c.reaction->Z2);
      }
      continue;
    }
    // A refused text must be refused at both doors, and the batch line must give the case's
    // diagnostic code.
    ASSERT_EQ(command.kind, Command::Kind::Invalid);
    EXPECT_FALSE(line->reaction);
    EXPECT_EQ(line->diagnostic, c.diagnostic);
    const std::string prefix = "capture: --reaction '" + std::string(c.text) + "': ";
    // rfind(prefix, 0) == 0 tests that the error starts with the prefix, which quotes the text as
    // given.
    ASSERT_EQ(command.error.rfind(prefix, 0), 0u) << command.error;
    const std::string why = command.error.substr(prefix.size());
    // An empty notation_problem means the text failed as numbers: the explanation must then be the
    // numbers lead-in plus the case's why, and it must contain the registry's text for that
    // diagnostic code.
    if (line->notation_problem.empty()) {
      EXPECT_EQ(why, numbers_wanted + c.why);
      EXPECT_NE(why.find(textio::diagnostic_text(static_cast<textio::Diagnostic>(c.diagnostic))),
                std::string::npos);
    } else {
      // Otherwise the notation reader refused it; the batch line's message is then the same
      // explanation under "capture: ", so both doors give one diagnostic.
      EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
      EXPECT_EQ(line->notation_problem, "capture: " + why);
    }
  }
}

// Runs the built program in an empty directory, so stream, exit status and side effects are
// checked together.
TEST(CaptureProgram, AnswersHelpVersionAndInvalidArgumentsOnTheRightStream) {
  test_support::TemporaryDirectory dir;
  const auto help = test_support::run_capture_program(dir.path(), "", {"--help"});
  EXPECT_EQ(help.status, 0);
  // Help goes to standard output with status 0 and exactly the usage text.
  EXPECT_EQ(help.output, driver::usage_text());
  EXPECT_EQ(help.errors, "");

  const auto version = test_support::run_capture_program(dir.path(), "", {"--version"});
  EXPECT_EQ(version.status, 0);
  // Version is one line: "capture ", the version string and a newline.
  EXPECT_EQ(version.output, "capture " + std::string(capture::version) + "\n");

  const auto invalid = test_support::run_capture_program(dir.path(), "", {"--bogus"});
  // A refused line exits with 2, writes nothing to standard output, and on standard error adds the
  // "Try" line after the parser's error.
  EXPECT_EQ(invalid.status, 2);
  EXPECT_EQ(invalid.output, "");
  EXPECT_EQ(invalid.errors,
            "capture: unknown argument '--bogus'\nTry 'capture --help' for more information.\n");
  // None of them is a run: no table is created, nothing is written.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The usage text names the frames of an energy list as it always has, from their table.
TEST(UsageText, ListsTheFramesOfAnEnergyList) {
  // Collapses each run of spaces and newlines to one space, so the wrapped usage text can be
  // searched as one sentence; leading blanks are dropped because nothing is added while words is
  // empty.
  std::string words;
  for (const char c : driver::usage_text()) {
    const bool blank = c == ' ' || c == '\n';
    if (!blank) words += c;
    // Example: "a \n  b" gives "a b": the space after 'a' is added once, and the newline and the
    // next two spaces are skipped because words already ends in a space.
    if (blank && !words.empty() && words.back() != ' ') words += ' ';
  }
  EXPECT_NE(words.find("START:STOP:STEP (MeV) in the frame Ecm (default), Elab or E*, such as "
                       "\"E*=30:50:1\" or \"Elab=240,245,250\"; at most 10000 energies"),
            std::string::npos)
      << words;
}

}  // namespace
