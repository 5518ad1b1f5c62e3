// The bad-input matrix: runs on a missing, short, malformed or blank-ended table, on a
// console answer that ends early or holds words, and with output files that cannot be
// opened or written. Each case pins the diagnostic, the exit status, the console output
// and every file afterwards: what was written before the failure is in its file, and a
// file that received nothing keeps its old content.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "driver/reference_table_edit.h"
#include "records/console_run.h"
#include "support/program_run.h"
#include "support/test_files.h"
#include "textio/channel_file.h"
#include "textio/io_failure.h"

namespace {

namespace fs = std::filesystem;
using driver_tests::reference_table_replacing;
using test_support::read_file;
using test_support::write_file;

const fs::path reference_run = fs::path(TEST_DATA_DIR) / "reference" / "o16_pb208";
const std::string o16_pb208 = "16 8 208 82\n";

// The five files in the order the run connects them: channels 1, 3, 10, 11, 12.
constexpr std::array<const char*, 5> file_names = {"WS4_Beta4.txt", "sigma_cap.DAT",
                                                   "Potential.DAT", "T.dat", "Bdis.dat"};

// What a file holds after the run.
enum class After {
  Old,            // exactly what it held before the run
  Empty,          // created empty by the run
  Absent,         // never connected, so never created
  Reference,      // the complete file of the reference run
  ReferencePart,  // whole records from the start of the reference run's file
  NotAFile,       // a directory or a device standing in the file's place
};

// The severe diagnostic a case ends with; its number is the exit status.
struct Severe {
  int number;
  const char* text;
  int unit;
  const char* file;  // a name in the directory, or the console device
};

const Severe table_ends{24, "end-of-file during read", 1, "WS4_Beta4.txt"};
const Severe table_word{59, "list-directed I/O syntax error", 1, "WS4_Beta4.txt"};
const Severe table_conversion{64, "input conversion error", 1, "WS4_Beta4.txt"};
const Severe console_ends{24, "end-of-file during read", -4, "/dev/stdin"};
const Severe console_word{59, "list-directed I/O syntax error", -4, "/dev/stdin"};
const Severe console_conversion{64, "input conversion error", -4, "/dev/stdin"};

// Where a failed read failed, shown in the line after its diagnostic (in the file the
// diagnostic names): the line and column, and the offending item or what happened there.
struct Located {
  int line = 0;  // 0: a failure that is not a read, with no such line
  int column = 0;
  const char* what = "";
};
constexpr Located not_a_read{};
// The first 40 bytes of an endless run of NUL bytes as the location shows them.
const std::string forty_zero_bytes = [] {
  std::string shown = "'";
  for (int i = 0; i < 40; ++i) shown += "\\x00";
  return shown + "'...";
}();

struct BadInputCase {
  const char* name;
  std::function<void(const fs::path&)> prepare;  // changes the laid-down directory
  std::string console;
  Severe diagnostic;
  Located located;
  int console_lines;  // records of the reference run's console output written, -1: all
  std::array<After, 5> after;
  bool root_passes = false;  // root may read and write any file, so such a case cannot fail
  bool table_hint = false;   // the table was missing or empty: a hint names make_nuclide_table
};

void PrintTo(const BadInputCase& c, std::ostream* out) { *out << c.name; }

std::string reference_file(const char* name) {
  if (std::string_view(name) == "T.dat") {
    return test_support::read_gzip_file(reference_run / "T.dat.gz");
  }
  return read_file(reference_run / name);
}

// A file's content whatever its permissions, which the test may change as the owner.
std::string content_of(const fs::path& path) {
  const fs::perms permissions = fs::status(path).permissions();
  fs::permissions(path, fs::perms::owner_read, fs::perm_options::add);
  std::string content = read_file(path);
  fs::permissions(path, permissions);
  return content;
}

// The first `count` records of a CR LF file, or all of them for -1.
std::string leading_records(const std::string& content, int count) {
  std::size_t end = 0;
  for (int i = 0; i != count && end < content.size(); ++i) end = content.find("\r\n", end) + 2;
  return count < 0 ? content : content.substr(0, end);
}

// Without the compound nucleus of 16O + 208Pb every third lookup reads the table to its end.
std::string table_without_compound() { return reference_table_replacing(224, 90, ""); }

std::string first_reference_records(int count) {
  const std::string table = test_support::reference_table();
  std::size_t end = 0;
  for (int i = 0; i < count; ++i) end = table.find('\n', end) + 1;
  return table.substr(0, end);
}

auto table_text(std::function<std::string()> make) {
  return [make](const fs::path& dir) { write_file(dir / "WS4_Beta4.txt", make()); };
}

auto replace_by_directory(const char* name) {
  return [name](const fs::path& dir) {
    fs::remove(dir / name);
    fs::create_directory(dir / name);
  };
}

auto replace_by_link(const char* name, const char* target) {
  return [name, target](const fs::path& dir) {
    fs::remove(dir / name);
    fs::create_symlink(target, dir / name);
  };
}

auto set_permissions(const char* name, fs::perms permissions) {
  return [name, permissions](const fs::path& dir) { fs::permissions(dir / name, permissions); };
}

auto remove_files(std::initializer_list<const char*> names) {
  std::vector<std::string> list(names.begin(), names.end());
  return [list](const fs::path& dir) {
    for (const std::string& name : list) fs::remove(dir / name);
  };
}

template <class... Steps>
auto steps(Steps... each) {
  return [=](const fs::path& dir) { (each(dir), ...); };
}

void no_change(const fs::path&) {}

constexpr After O = After::Old;
constexpr After Ref = After::Reference;

// clang-format off
const BadInputCase cases[] = {
    // The table: missing, short, malformed, blank-ended, not a file, unreadable.
    {"MissingTableAndOutputs",
     remove_files({"WS4_Beta4.txt", "sigma_cap.DAT", "Potential.DAT", "T.dat", "Bdis.dat"}),
     o16_pb208, table_ends, {1, 1, "the input ends"}, 0,
     {After::Empty, After::Empty, After::Empty, After::Empty, After::Empty}, false, true},
    {"EmptyTable", table_text([] { return std::string(); }),
     o16_pb208, table_ends, {1, 1, "the input ends"}, 0, {O, O, O, O, O}, false, true},
    {"TableOf9999Records", table_text([] { return first_reference_records(9999); }),
     o16_pb208, table_ends, {10000, 1, "the input ends"}, 0, {O, O, O, O, O}},
    {"WordInLoadedRecord",
     table_text([] { return reference_table_replacing(4, 2, "4 2 He 0 0\n"); }),
     o16_pb208, table_word, {61, 5, "'He'"}, 0, {O, O, O, O, O}},
    {"MalformedNumberInLoadedRecord",
     table_text([] { return reference_table_replacing(4, 2, "4 2 2.42.4 0 0\n"); }),
     o16_pb208, table_conversion, {61, 5, "'2.42.4'"}, 0, {O, O, O, O, O}},
    {"OverflowInLoadedRecord",
     table_text([] { return reference_table_replacing(4, 2, "4 2 1e999 0 0\n"); }),
     o16_pb208, table_conversion, {61, 5, "'1e999'"}, 0, {O, O, O, O, O}},
    {"BlankLineEndsTableOfUnmatchedLookup",
     table_text([] { return table_without_compound() + "\n"; }),
     o16_pb208, table_ends, {10413, 1, "the input ends"}, 1, {O, O, Ref, O, O}},
    {"WordBeyondLoadedRecords",
     table_text([] { return table_without_compound() + "48 20 Ca 0 0\n"; }),
     o16_pb208, table_word, {10412, 7, "'Ca'"}, 1, {O, O, Ref, O, O}},
    {"TableIsDirectory",
     steps(replace_by_directory("WS4_Beta4.txt"),
           remove_files({"sigma_cap.DAT", "Potential.DAT", "T.dat", "Bdis.dat"})),
     o16_pb208, {30, "open failure", 1, "WS4_Beta4.txt"}, not_a_read, 0,
     {After::NotAFile, After::Absent, After::Absent, After::Absent, After::Absent}},
    // Reading a process's own memory at address 0 fails for every user.
    {"TableReadFails", replace_by_link("WS4_Beta4.txt", "/proc/self/mem"),
     o16_pb208, {39, "error during read", 1, "WS4_Beta4.txt"},
     {1, 1, "the input cannot be read further"}, 0, {After::NotAFile, O, O, O, O}},
    // An endless input: the first byte ends the read, whose item shows cut short.
    {"TableIsEndlessZeros", replace_by_link("WS4_Beta4.txt", "/dev/zero"),
     o16_pb208, table_word, {1, 1, forty_zero_bytes.c_str()}, 0, {After::NotAFile, O, O, O, O}},

    // The console answer: ending early, holding words or malformed numbers.
    {"ConsoleEmpty", no_change, "", console_ends, {1, 1, "the input ends"}, 1,
     {O, O, O, O, O}},
    {"ConsoleEndsAfterThreeNumbers", no_change, "48 20 208\n", console_ends,
     {2, 1, "the input ends"}, 1, {O, O, O, O, O}},
    {"ConsoleEndOfInputLine", no_change, "16 8\n\x1a\n208 82\n", console_ends,
     {2, 1, "the input ends"}, 1, {O, O, O, O, O}},
    {"ConsoleHoldsWords", no_change, "O16 Pb208\n", console_word, {1, 1, "'O16'"}, 1,
     {O, O, O, O, O}},
    {"ConsoleWordAfterNumbers", no_change, "16 8 208 Pb\n", console_word, {1, 10, "'Pb'"}, 1,
     {O, O, O, O, O}},
    {"ConsoleMalformedNumber", no_change, "16 8 208 8-2\n", console_conversion,
     {1, 10, "'8-2'"}, 1, {O, O, O, O, O}},
    {"ConsoleOverflow", no_change, "16 8 208 1e999\n", console_conversion, {1, 10, "'1e999'"}, 1,
     {O, O, O, O, O}},

    // Output files: a directory in the place of one, and writes that fail on a full device.
    {"TransmissionFileIsDirectory",
     steps(replace_by_directory("T.dat"), remove_files({"Bdis.dat"})),
     o16_pb208, {30, "open failure", 11, "T.dat"}, not_a_read, 0,
     {O, O, O, After::NotAFile, After::Absent}},
    {"TransmissionWriteFailsMidway", replace_by_link("T.dat", "/dev/full"),
     o16_pb208, {38, "error during write", 11, "T.dat"}, not_a_read, 2,
     {O, After::ReferencePart, Ref, After::NotAFile, Ref}},
    // "Potential.DAT" is handed to the system once the scan is written: the run ends there.
    {"PotentialWriteFailsAfterTheScan", replace_by_link("Potential.DAT", "/dev/full"),
     o16_pb208, {38, "error during write", 10, "Potential.DAT"}, not_a_read, 1,
     {O, O, After::NotAFile, O, O}},

    // Permissions: only a user other than root meets them.
    {"UnreadableTable",
     steps(set_permissions("WS4_Beta4.txt", fs::perms::none),
           remove_files({"sigma_cap.DAT", "Potential.DAT", "T.dat", "Bdis.dat"})),
     o16_pb208, {9, "permission to access file denied", 1, "WS4_Beta4.txt"}, not_a_read, 0,
     {O, After::Absent, After::Absent, After::Absent, After::Absent}, true},
    {"ReadOnlyPotentialFile",
     steps(set_permissions("Potential.DAT", fs::perms::owner_read),
           remove_files({"T.dat", "Bdis.dat"})),
     o16_pb208, {9, "permission to access file denied", 10, "Potential.DAT"}, not_a_read, 0,
     {O, O, O, After::Absent, After::Absent}, true},
};
// clang-format on

class BadInput : public testing::TestWithParam<BadInputCase> {};

TEST_P(BadInput, EndsWithItsDiagnosticAndKeepsEveryRecord) {
  const BadInputCase& c = GetParam();
  if (c.root_passes && ::geteuid() == 0) GTEST_SKIP() << "root reads and writes any file";
  test_support::TemporaryDirectory temporary;
  const fs::path dir = fs::canonical(temporary.path());
  write_file(dir / "WS4_Beta4.txt", test_support::reference_table());
  for (const char* name : file_names) {
    if (name != file_names[0])
      write_file(dir / name, std::string("earlier ") + name + "\nsecond line\n");
  }
  c.prepare(dir);
  std::map<std::string, std::string> before;
  for (const char* name : file_names) {
    if (fs::is_regular_file(fs::symlink_status(dir / name))) before[name] = content_of(dir / name);
  }

  const auto run = test_support::run_capture_program(dir, c.console);

  const Severe& d = c.diagnostic;
  EXPECT_EQ(run.status, d.number);
  const std::string file = d.file[0] == '/' ? d.file : (dir / d.file).string();
  std::string errors = "capture: severe (" + std::to_string(d.number) + "): " + d.text +
                       ", unit " + std::to_string(d.unit) + ", file " + file + "\n";
  if (c.located.line != 0) {
    errors += "capture: at line " + std::to_string(c.located.line) + ", column " +
              std::to_string(c.located.column) + " of " + file + ": " + c.located.what + "\n";
  }
  if (c.table_hint) errors += test_support::missing_table_hint(file);
  EXPECT_EQ(run.errors, errors);
  EXPECT_EQ(run.output, leading_records(read_file(reference_run / "console.out"), c.console_lines));
  for (std::size_t i = 0; i < file_names.size(); ++i) {
    const char* name = file_names[i];
    const fs::path path = dir / name;
    SCOPED_TRACE(name);
    switch (c.after[i]) {
      case After::Old:
        EXPECT_EQ(content_of(path), before.at(name));
        break;
      case After::Empty:
        EXPECT_EQ(read_file(path), "");
        break;
      case After::Absent:
        EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
        break;
      case After::Reference:
        EXPECT_EQ(read_file(path), reference_file(name));
        break;
      case After::ReferencePart: {
        const std::string content = read_file(path);
        const std::string reference = reference_file(name);
        EXPECT_EQ(reference.substr(0, content.size()), content);
        EXPECT_TRUE(content.ends_with("\r\n"));
        EXPECT_GT(content.size(), leading_records(reference, 3).size()) << "no energy record";
        EXPECT_LT(content.size(), reference.size());
        break;
      }
      case After::NotAFile:
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(path)));
        break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Matrix, BadInput, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<BadInputCase>& test) {
                           return std::string(test.param.name);
                         });

// A console that cannot be written: the prompt's write ends the run, after the load and
// before any file received a record. Run in process, where the console can be any device.
TEST(BadConsoleOutput, FullDeviceEndsTheRunAtThePrompt) {
  test_support::TemporaryDirectory temporary;
  const fs::path dir = fs::canonical(temporary.path());
  const std::string table = test_support::reference_table();
  write_file(dir / "WS4_Beta4.txt", table);
  records::ConsoleRunFiles files;
  files.table = (dir / files.table).string();
  files.reaction = records::ReactionFileNames::in(dir.string());
  const records::ReactionFileNames& out = files.reaction;
  for (const std::string& name : out.paths) write_file(name, "earlier content\n");
  write_file(dir / "answer", o16_pb208);
  const textio::FileDescriptor answer(::open((dir / "answer").c_str(), O_RDONLY));
  const textio::FileDescriptor full_device(::open("/dev/full", O_WRONLY));
  const textio::FileDescriptor diagnostics(
      ::open((dir / "diagnostics").c_str(), O_WRONLY | O_CREAT, 0644));
  auto console_input = textio::InputChannel::console(answer.get());
  auto console_output =
      textio::OutputChannel::console(full_device.get(), "/dev/stdout", diagnostics.get());

  try {
    records::run_console(files, console_input, console_output, 0, diagnostics.get());
    ADD_FAILURE() << "the run did not fail";
  } catch (const textio::IoFailure& failure) {
    EXPECT_EQ(failure.number(), 38);
    EXPECT_STREQ(failure.what(),
                 "capture: severe (38): error during write, unit -1, file /dev/stdout");
  }
  EXPECT_EQ(read_file(files.table), table);
  for (const std::string& name : out.paths) {
    EXPECT_EQ(read_file(name), "earlier content\n") << name;
  }
  EXPECT_EQ(read_file(dir / "diagnostics"), "");
}

}  // namespace

namespace {

// A table given as a named pipe is read to its end, but a pipe cannot be read again from
// its start: the run ends with 39 and says where the reading stood.
TEST(BadTable, APipeEndsWith39AtTheEndOfItsText) {
  test_support::TemporaryDirectory temporary;
  const fs::path dir = fs::canonical(temporary.path());
  const fs::path pipe = dir / "table.pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string table = test_support::reference_table();
  std::thread writer([&] {
    const textio::FileDescriptor end(::open(pipe.c_str(), O_WRONLY));
    for (std::string_view left = table; !left.empty();) {
      const ssize_t n = ::write(end.get(), left.data(), left.size());
      if (n <= 0) break;
      left.remove_prefix(static_cast<std::size_t>(n));
    }
  });
  const auto run = test_support::run_capture_program(dir, o16_pb208, {"--table", pipe.string()});
  writer.join();
  EXPECT_EQ(run.status, 39);
  const auto lines = std::count(table.begin(), table.end(), '\n');
  EXPECT_EQ(run.errors, "capture: severe (39): error during read, unit 1, file " + pipe.string() +
                            "\ncapture: at line " + std::to_string(lines + 1) +
                            ", column 1 of " + pipe.string() +
                            ": the input cannot be read further\n");
}

}  // namespace
