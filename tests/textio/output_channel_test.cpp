// Output channels: free-form and fixed-field records with their CR LF line ends,
// the replacement of an existing file by the first record, the diagnostic of a value
// too wide for its field, and the failures that end a run.

#include "textio/output_channel.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "support/test_files.h"
#include "textio/channel_file.h"
#include "textio/io_failure.h"
#include "textio/record_layout.h"

namespace {

using test_support::read_file;
using test_support::TemporaryDirectory;
using test_support::write_file;
using textio::Int16Item;
using textio::IoFailure;
using textio::OutputChannel;
using textio::RecordLayout;
using namespace textio::layout;

constexpr int potential_unit = 10;

// A directory for the output files and a file that receives the diagnostics.
class OutputFiles : public testing::Test {
 protected:
  OutputFiles()
      : diagnostics_(::open((dir_ / "diagnostics").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)) {}

  OutputChannel open_output(const std::filesystem::path& path) {
    return OutputChannel::open_file(potential_unit, path.string(), diagnostics_.get());
  }
  std::string diagnostics() const { return read_file(dir_ / "diagnostics"); }
  std::filesystem::path path() const { return dir_ / "Potential.DAT"; }
  std::string conversion_diagnostic(int unit, const std::string& file) const {
    return "capture: error (63): output conversion error, unit " + std::to_string(unit) +
           ", file " + file + "\n";
  }

  TemporaryDirectory dir_;
  textio::FileDescriptor diagnostics_;
};

struct RecordCase {
  const char* name;
  void (*write)(OutputChannel&);
  const char* content;  // the file afterwards: records with their line ends
};
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class WritesRecord : public OutputFiles, public testing::WithParamInterface<RecordCase> {};

TEST_P(WritesRecord, IntoTheFile) {
  OutputChannel channel = open_output(path());
  GetParam().write(channel);
  channel.close();
  EXPECT_EQ(read_file(path()), GetParam().content);
  EXPECT_EQ(diagnostics(), "");
}

INSTANTIATE_TEST_SUITE_P(
    FreeForm, WritesRecord,
    testing::Values(
        RecordCase{"Prompt",
                   [](OutputChannel& c) { write_free_form(c, {"INPUT REACTION: A1, Z1, A2, Z2"}); },
                   " INPUT REACTION: A1, Z1, A2, Z2\r\n"},
        RecordCase{"TextWithBlanks",
                   [](OutputChannel& c) { write_free_form(c, {"     R(fm)     V(MeV) "}); },
                   "      R(fm)     V(MeV) \r\n"},
        RecordCase{"Reaction",
                   [](OutputChannel& c) {
                     write_free_form(c, {Int16Item{48}, "Ca", "    +", Int16Item{208}, "Pb",
                                         "                "});
                   },
                   "     48 Ca    +    208 Pb                \r\n"},
        RecordCase{"ReactionOfTwoProtons",
                   [](OutputChannel& c) {
                     write_free_form(c, {Int16Item{1}, "H ", "    +", Int16Item{1}, "H ",
                                         "                "});
                   },
                   "      1 H     +      1 H                 \r\n"},
        RecordCase{"NegativeNumber",
                   [](OutputChannel& c) { write_free_form(c, {Int16Item{-32768}, Int16Item{7}}); },
                   " -32768      7\r\n"},
        RecordCase{"Empty", [](OutputChannel& c) { write_free_form(c, {}); }, " \r\n"},
        RecordCase{"RecordsInOrder",
                   [](OutputChannel& c) {
                     write_free_form(c, {"first"});
                     write_free_form(c, {});
                     write_free_form(c, {"third"});
                   },
                   " first\r\n \r\n third\r\n"},
        // 80 columns at most: a number that does not fit starts a new record, a
        // long text fills the record and goes on in the next.
        RecordCase{"TwelveNumbers",
                   [](OutputChannel& c) {
                     const Int16Item n{1234};
                     write_free_form(c, {n, n, n, n, n, n, n, n, n, n, n, n});
                   },
                   "   1234   1234   1234   1234   1234   1234   1234   1234   1234   1234   1234\r\n"
                   "   1234\r\n"},
        RecordCase{"TextOverTheRecordEnd",
                   [](OutputChannel& c) {
                     write_free_form(c, {"0123456789012345678901234567890123456789"
                                         "0123456789012345678901234567890123456789abcde"});
                   },
                   " 0123456789012345678901234567890123456789012345678901234567890123456789012345678\r\n"
                   "9abcde\r\n"},
        // The blank before a text goes to the next record when a number ends at column 80.
        RecordCase{"TextAfterANumberEndingTheRecord",
                   [](OutputChannel& c) {
                     write_free_form(c, {"012345678901234567890123456789012345678901234567890123456789012345678901",
                                         Int16Item{1234}, "ab"});
                   },
                   " 012345678901234567890123456789012345678901234567890123456789012345678901   1234\r\n"
                   " ab\r\n"}),
    [](const testing::TestParamInfo<RecordCase>& test) { return test.param.name; });

INSTANTIATE_TEST_SUITE_P(
    FixedFields, WritesRecord,
    testing::Values(
        RecordCase{"PotentialRow",
                   [](OutputChannel& c) {
                     static const RecordLayout row{X(1), F(9, 2), F(12, 3)};
                     write_fixed_fields(c, row, 7.6, -12.3456);
                   },
                   "      7.60     -12.346\r\n"},
        RecordCase{"TextIntegerRepeatAndExponent",
                   [](OutputChannel& c) {
                     static const RecordLayout row{X(1), Text("L ="), I(4), F<2>(8, 3), E(15, 4),
                                                   Text(" end ")};
                     write_fixed_fields(c, row, 150, 0.5, -1.25, 12345.678);
                   },
                   " L = 150   0.500  -1.250     0.1235E+05 end \r\n"},
        RecordCase{"HeaderWithoutValues",
                   [](OutputChannel& c) {
                     static const RecordLayout header{X(1), Text("   E(MeV)   sigma(mb)")};
                     write_fixed_fields(c, header);
                   },
                   "    E(MeV)   sigma(mb)\r\n"}),
    [](const testing::TestParamInfo<RecordCase>& test) { return test.param.name; });

std::string lines(int count, const std::string& prefix, const std::string& line_end) {
  std::string text;
  for (int i = 0; i < count; ++i) text += prefix + std::to_string(i) + line_end;
  return text;
}

TEST_F(OutputFiles, FirstRecordReplacesAnExistingFile) {
  write_file(path(), lines(1000, "an earlier, longer line of the file ", "\n"));
  OutputChannel channel = open_output(path());
  write_free_form(channel, {"new"});
  channel.close();
  EXPECT_EQ(read_file(path()), " new\r\n");
}

TEST_F(OutputFiles, TenRecordsReplaceAThousandLines) {
  write_file(path(), lines(1000, "an earlier line ", "\n"));
  OutputChannel channel = open_output(path());
  static const RecordLayout row{X(1), I(6)};
  for (int i = 0; i < 10; ++i) write_fixed_fields(channel, row, i);
  channel.close();
  EXPECT_EQ(read_file(path()), lines(10, "      ", "\r\n"));
}

// The earlier content goes when the first record is written, not when the records are
// handed over: a run killed in between must not leave a file of an earlier run.
TEST_F(OutputFiles, EarlierContentIsCutOffRightBehindTheFirstRecord) {
  static const RecordLayout row{X(1), I(6), Text(" record")};
  for (const bool as_block : {false, true}) {
    write_file(path(), lines(1000, "an earlier line ", "\n"));
    OutputChannel channel = open_output(path());
    if (as_block) {
      channel.write_records("      0 record\r\n      1 record\r\n", 16);
    } else {
      write_fixed_fields(channel, row, 0);
      write_fixed_fields(channel, row, 1);
    }
    EXPECT_EQ(read_file(path()), "      0 record\r\n") << (as_block ? "as a block" : "one by one");
    channel.close();
    EXPECT_EQ(read_file(path()), "      0 record\r\n      1 record\r\n");
  }
}

// The records handed over are written over the first one: a write that stops part way,
// here at the file size limit, leaves what it wrote and nothing of the earlier content.
TEST_F(OutputFiles, AFirstWriteStoppedPartWayLeavesNothingOfTheEarlierContent) {
  write_file(path(), std::string(20000, 'x'));
  constexpr rlim_t size_limit = 3000;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Beyond the limit a write fails (EFBIG) instead of raising SIGXFSZ.
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{size_limit, size_limit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
    try {
      OutputChannel channel = open_output(path());
      static const RecordLayout row{X(1), I(6), Text(" record")};
      for (int i = 0; i < 200; ++i) write_fixed_fields(channel, row, i);
      channel.close();
    } catch (const IoFailure& failure) {
      ::_exit(failure.number() == 38 ? 0 : 3);
    }
    ::_exit(4);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "0: the write failed with 38";
  std::string expected;
  for (int i = 0; expected.size() < size_limit; ++i) {
    const std::string number = std::to_string(i);
    expected += std::string(7 - number.size(), ' ') + number + " record\r\n";
  }
  expected.resize(size_limit);
  EXPECT_EQ(read_file(path()), expected);
}

TEST_F(OutputFiles, FileReceivingNoRecordKeepsItsContent) {
  const std::string earlier = lines(1000, "an earlier line ", "\n");
  write_file(path(), earlier);
  open_output(path()).close();
  EXPECT_EQ(read_file(path()), earlier);
  { OutputChannel left_open = open_output(path()); }
  EXPECT_EQ(read_file(path()), earlier);
}

TEST_F(OutputFiles, MissingFileIsCreatedEmpty) {
  open_output(path()).close();
  EXPECT_TRUE(std::filesystem::exists(path()));
  EXPECT_EQ(read_file(path()), "");
}

// Many times the channel's buffer, and records that reach the file without a close,
// as when a failure ends the run.
TEST_F(OutputFiles, ManyRecordsReachTheFileWithoutClose) {
  write_file(path(), std::string(3'000'000, 'x'));
  static const RecordLayout row{X(1), I(6), Text(" record")};
  std::string expected;
  {
    OutputChannel channel = open_output(path());
    for (int i = 0; i < 20000; ++i) {
      write_fixed_fields(channel, row, i);
      const std::string number = std::to_string(i);
      expected += std::string(7 - number.size(), ' ') + number + " record\r\n";
    }
  }
  const std::string content = read_file(path());
  ASSERT_EQ(content.size(), expected.size());
  const auto differs = std::mismatch(content.begin(), content.end(), expected.begin()).first;
  EXPECT_TRUE(differs == content.end()) << "first difference at byte " << differs - content.begin();
}

TEST_F(OutputFiles, ValueTooWideGivesAsterisksAndADiagnostic) {
  OutputChannel channel = open_output(path());
  static const RecordLayout row{X(1), F(6, 3), F(9, 2), I(3)};
  write_fixed_fields(channel, row, -500.0, 3.14159, 1000);
  write_fixed_fields(channel, row, 1.0, 2.0, 3);
  channel.close();
  EXPECT_EQ(read_file(path()), " ******     3.14***\r\n  1.000     2.00  3\r\n");
  // One diagnostic for the record, however many of its fields overflow.
  EXPECT_EQ(diagnostics(), conversion_diagnostic(potential_unit, path().string()));
}

TEST_F(OutputFiles, IntegerWithoutA16BitFormGivesAsterisksAndADiagnostic) {
  OutputChannel channel = open_output(path());
  write_free_form(channel, {Int16Item{textio::truncate_to_int16(40000.0)}, "U"});
  channel.close();
  EXPECT_EQ(read_file(path()), "******* U\r\n");
  EXPECT_EQ(diagnostics(), conversion_diagnostic(potential_unit, path().string()));
}

struct TruncationCase {
  double value;
  std::optional<std::int16_t> expected;
};
void PrintTo(const TruncationCase& c, std::ostream* os) { *os << c.value; }

class TruncatesToInt16 : public testing::TestWithParam<TruncationCase> {};

TEST_P(TruncatesToInt16, TowardZero) {
  EXPECT_EQ(textio::truncate_to_int16(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, TruncatesToInt16,
    testing::Values(TruncationCase{48.0, 48}, TruncationCase{48.9, 48}, TruncationCase{-3.7, -3},
                    TruncationCase{-0.5, 0}, TruncationCase{32767.9, 32767},
                    TruncationCase{32768.0, std::nullopt}, TruncationCase{-32768.9, -32768},
                    TruncationCase{-32769.0, std::nullopt},
                    TruncationCase{std::numeric_limits<double>::quiet_NaN(), std::nullopt},
                    TruncationCase{std::numeric_limits<double>::infinity(), std::nullopt}));

TEST_F(OutputFiles, ConsoleRecordArrivesBeforeItsDiagnostic) {
  const std::filesystem::path console_file = dir_ / "console";
  const textio::FileDescriptor console_fd(
      ::open(console_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
  // Console records and diagnostics into one file show the order in which they arrive.
  OutputChannel console = OutputChannel::console(console_fd.get(), "/dev/stdout", console_fd.get());
  static const RecordLayout row{X(1), F(3, 1)};
  write_fixed_fields(console, row, -12.5);
  write_free_form(console, {"after"});
  EXPECT_EQ(read_file(console_file),
            " ***\r\n" + conversion_diagnostic(-1, "/dev/stdout") + " after\r\n");
}

TEST(ConsoleOutput, ReachesAPipeRecordByRecord) {
  int ends[2];
  // Non-blocking, so that a record held back fails the test instead of hanging it.
  ASSERT_EQ(::pipe2(ends, O_NONBLOCK), 0);
  const textio::FileDescriptor read_end(ends[0]), write_end(ends[1]);
  OutputChannel console = OutputChannel::console(write_end.get());
  write_free_form(console, {"INPUT REACTION: A1, Z1, A2, Z2"});
  char buffer[64] = {};
  const ssize_t n = ::read(read_end.get(), buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0),
            " INPUT REACTION: A1, Z1, A2, Z2\r\n");
}

TEST_F(OutputFiles, FailedWriteGives38) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  OutputChannel channel = open_output("/dev/full");
  try {
    write_free_form(channel, {"a record the device has no room for"});
    channel.close();
    FAIL() << "the write succeeded";
  } catch (const IoFailure& failure) {
    EXPECT_EQ(failure.number(), 38);
    EXPECT_EQ(failure.unit(), potential_unit);
    EXPECT_EQ(failure.file(), "/dev/full");
  }
}

TEST_F(OutputFiles, DirectoryInPlaceOfTheFileGives30WithTheFullPath) {
  std::filesystem::create_directory(path());
  // The diagnostic shows the full path of a name given relative to the working directory.
  const test_support::WorkingDirectory inside(dir_.path());
  const std::string full_path = (std::filesystem::current_path() / "Potential.DAT").string();
  try {
    OutputChannel::open_file(potential_unit, "Potential.DAT", diagnostics_.get());
    FAIL() << "the directory was opened";
  } catch (const IoFailure& failure) {
    EXPECT_EQ(failure.number(), 30);
    EXPECT_EQ(failure.unit(), potential_unit);
    EXPECT_EQ(failure.file(), full_path);
  }
}

TEST_F(OutputFiles, ReadOnlyFileGives9) {
  write_file(path(), "earlier content\n");
  std::filesystem::permissions(path(), std::filesystem::perms::owner_read);
  if (::access(path().c_str(), W_OK) == 0) {
    GTEST_SKIP() << "this user writes files without write permission (root)";
  }
  try {
    open_output(path());
    FAIL() << "the read-only file was opened";
  } catch (const IoFailure& failure) {
    EXPECT_EQ(failure.number(), 9);
    EXPECT_EQ(failure.unit(), potential_unit);
    EXPECT_EQ(failure.file(), path().string());
  }
  EXPECT_EQ(read_file(path()), "earlier content\n");
}

}  // namespace

// Records handed over as a block reach the file in the same pieces as one by one: the
// same bytes are handed over after the same records, and with room for only part of
// them both fail alike.
TEST(RecordBlocks, AreHandedOverAsRecordByRecord) {
  constexpr std::size_t record_size = 34;
  std::string block;
  for (int i = 0; i < 5000; ++i) {
    std::string record = std::to_string(i);
    record.resize(record_size - textio::record_end.size(), '.');
    block += record;
    block += textio::record_end;
  }
  // What has reached the memory before the channel closes, and after; whether it failed.
  struct Outcome {
    std::string handed_over;
    std::string closed;
    bool failed = false;
    bool operator==(const Outcome&) const = default;
  };
  const auto write = [&](std::size_t records, std::size_t capacity, bool as_block) {
    Outcome outcome;
    std::string content = "earlier content";
    try {
      OutputChannel channel = OutputChannel::in_memory(11, "T.dat", content, capacity);
      const std::string_view written = std::string_view(block).substr(0, records * record_size);
      if (as_block) {
        channel.write_records(written, record_size);
      } else {
        for (std::size_t start = 0; start < written.size(); start += record_size) {
          channel.write_record(written.substr(start, record_size - textio::record_end.size()));
        }
      }
      outcome.handed_over = content;
      channel.close();
    } catch (const IoFailure& failure) {
      outcome.failed = failure.number() == 38;
    }
    outcome.closed = content;
    return outcome;
  };
  // Records: none, one, just short of the buffer's threshold, reaching it, several times it.
  for (const std::size_t records : {0u, 1u, 1927u, 1928u, 5000u}) {
    // Room for nothing, part of the first hand-over, several hand-overs, everything.
    for (const std::size_t capacity : {std::size_t{0}, std::size_t{40000}, std::size_t{150001},
                                       block.size()}) {
      const Outcome one_by_one = write(records, capacity, false);
      const Outcome as_block = write(records, capacity, true);
      EXPECT_TRUE(as_block == one_by_one) << records << " records, room for " << capacity;
      EXPECT_EQ(as_block.failed, capacity < records * record_size);
    }
  }
}
