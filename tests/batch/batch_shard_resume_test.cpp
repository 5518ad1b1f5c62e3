// Batches of the built program split into shards and merged, stopped by a signal or
// killed and resumed, keeping fewer files, and showing their progress on a terminal:
// each held against one uninterrupted batch of the same list, byte for byte.

#include <fcntl.h>
#include <malloc.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "driver/reference_table_edit.h"
#include "support/address_sanitized.h"
#include "support/program_run.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::record_count;
using test_support::tree;
using test_support::TemporaryDirectory;
using test_support::write_file;

// Complete runs, a repeated reaction, a shallow pocket and two lines without a reaction.
const char* const mixed_list =
    "# projectiles on heavy targets\n"
    "16 8 208 82\n"
    "48, 20, 248, 96\n"
    "80 34 208 82\n"
    "\n"
    "16 8 x 82\n"
    "12 6\n"
    "12 6 12 6\n"
    "16 8 208 82\n"
    "4 2 208 82\n";

// Starts the program in `directory` with its standard error on `error_fd`.
pid_t start_capture(const fs::path& directory, const std::vector<std::string>& arguments,
                    int error_fd) {
  std::vector<char*> argv{const_cast<char*>("capture")};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(directory.c_str()) != 0 || ::dup2(error_fd, 2) < 0) ::_exit(127);
    ::execv(CAPTURE_BINARY, argv.data());
    ::_exit(127);
  }
  return child;
}

// The memory this process holds now, from /proc/self/statm.
long resident_kilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

int wait_for(pid_t child) {
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

class ScaledBatch : public testing::Test {
 protected:
  void SetUp() override { write_file(dir / "WS4_Beta4.txt", test_support::reference_table()); }

  test_support::ProgramRun capture(const std::vector<std::string>& arguments) {
    return test_support::run_capture_program(dir.path(), "", arguments);
  }

  TemporaryDirectory dir;
};

TEST_F(ScaledBatch, ThreeShardsMergeIntoTheUnshardedBatch) {
  write_file(dir / "reactions.txt", mixed_list);
  const auto whole = capture({"--batch", "reactions.txt", "--out", "whole"});
  ASSERT_EQ(whole.status, 1);
  for (const char* shard : {"3/3", "1/3", "2/3"}) {
    EXPECT_EQ(capture({"--batch", "reactions.txt", "--out", "split", "--shard", shard}).status,
              std::string(shard) == "3/3" ? 0 : 1)  // the two unread lines fall to 1 and 2
        << shard;
  }
  EXPECT_FALSE(fs::exists(dir / "split" / "summary.csv"));
  const auto merge = capture({"--merge", "split"});
  EXPECT_EQ(merge.status, whole.status);
  EXPECT_EQ(merge.output, "capture: merged 3 shards, 8 rows into split/summary.csv\n");
  EXPECT_EQ(read_file(dir / "split" / "summary.csv"), read_file(dir / "whole" / "summary.csv"));
  auto split = tree(dir / "split");
  for (const char* shard : {"summary-1-of-3.csv", "summary-2-of-3.csv", "summary-3-of-3.csv"}) {
    EXPECT_EQ(split.erase(shard), 1u) << shard;
  }
  EXPECT_TRUE(split == tree(dir / "whole"));
}

TEST_F(ScaledBatch, MergeSaysWhyShardsDoNotFit) {
  write_file(dir / "reactions.txt", mixed_list);
  write_file(dir / "other.txt", "12 6 12 6\n");
  for (const char* shard : {"1/3", "2/3", "3/3"}) {
    capture({"--batch", "reactions.txt", "--out", "split", "--shard", shard, "--files", "sigma"});
  }
  struct Case {
    std::vector<std::string> spoil;  // a batch run into the shard directory first
    const char* removed;             // a shard summary removed first
    const char* copied_over;         // summary-1-of-3.csv copied onto it
    const char* message;
  };
  const Case cases[] = {
      {{}, "summary-2-of-3.csv", nullptr, "shards missing: summary-2-of-3.csv"},
      {{},
       nullptr,
       "summary-3-of-3.csv",
       "shard 1 of 3 is there twice: summary-1-of-3.csv and summary-3-of-3.csv"},
      {{"--batch", "other.txt", "--shard", "2/3"},
       nullptr,
       nullptr,
       "summary-2-of-3.csv belongs to another batch than summary-1-of-3.csv"},
      {{"--batch", "reactions.txt", "--shard", "2/3", "--energies", "E*=30"},
       nullptr,
       nullptr,
       "summary-2-of-3.csv was computed with other options than summary-1-of-3.csv "
       "(--energies 'E*=30' in summary-2-of-3.csv, none in summary-1-of-3.csv)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TemporaryDirectory spoilt;
    fs::copy(dir / "split", spoilt.path(), fs::copy_options::recursive);
    if (!c.spoil.empty()) {
      std::vector<std::string> arguments = c.spoil;
      arguments.insert(arguments.end(), {"--table", (dir / "WS4_Beta4.txt").string(), "--out",
                                         spoilt.path().string(), "--summary-only"});
      arguments[1] = (dir / arguments[1]).string();
      capture(arguments);
    }
    if (c.removed) fs::remove(spoilt / c.removed);
    if (c.copied_over) {
      fs::copy_file(spoilt / "summary-1-of-3.csv", spoilt / c.copied_over,
                    fs::copy_options::overwrite_existing);
    }
    const auto merge = capture({"--merge", spoilt.path().string()});
    EXPECT_EQ(merge.status, 4);
    EXPECT_EQ(merge.output, "");
    EXPECT_EQ(merge.errors.rfind("capture: cannot merge " + spoilt.path().string() + ": ", 0), 0u)
        << merge.errors;
    EXPECT_NE(merge.errors.find(c.message), std::string::npos) << merge.errors;
    EXPECT_FALSE(fs::exists(spoilt / "summary.csv"));
  }
  const auto nowhere = capture({"--merge", "nowhere"});
  EXPECT_EQ(nowhere.status, 4);
  EXPECT_EQ(nowhere.errors, "capture: cannot merge nowhere: no such directory\n");
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
}

// Waits until `done` holds; fails the test when a minute passes first.
bool wait_until(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "not reached within a minute";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// A batch stopped halfway by a signal, several checkpoints of the journal in. How far a
// machine gets before the signal arrives is not known in advance: a batch that ended
// before it is run again on a list four times as long, so the test decides by what the
// run shows, never by how fast it is.
TEST_F(ScaledBatch, ResumesAStoppedOrKilledBatchToTheUninterruptedResult) {
  const std::vector<std::string> batch = {"--batch", "reactions.txt", "--jobs", "2", "--out"};
  auto arguments = [&](const std::string& out, bool resume) {
    std::vector<std::string> all = batch;
    all.push_back(out);
    if (resume) all.push_back("--resume");
    return all;
  };

  for (const int signal : {SIGTERM, SIGKILL}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGKILL");
    bool stopped_midway = false;
    for (std::size_t reactions = 3000, attempt = 1; !stopped_midway && attempt <= 4;
         reactions *= 4, ++attempt) {
      std::string list;
      for (std::size_t i = 0; i < reactions; ++i) list += "12 6 12 6\n";
      write_file(dir / "reactions.txt", list);
      const std::string tag = std::to_string(signal) + "-" + std::to_string(attempt);
      const std::string whole_out = "whole-" + std::to_string(reactions);
      if (!fs::exists(dir / whole_out)) {
        ASSERT_EQ(capture(arguments(whole_out, false)).status, 0);
      }
      const auto whole = tree(dir / whole_out);
      const std::string whole_summary = read_file(dir / whole_out / "summary.csv");

      const std::string out = "stopped-" + tag;
      const fs::path journal = dir / out / "summary.csv.journal";
      const pid_t child = start_capture(dir.path(), arguments(out, false), 2);
      // Stopped once some reactions are done: the stamp and 20 rows are in the journal.
      const bool begun =
          wait_until([&] { return fs::exists(journal) && record_count(read_file(journal)) > 20; });
      ::kill(child, signal);
      const int status = wait_for(child);
      ASSERT_TRUE(begun);
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) continue;  // it ended first

      const fs::path first_file = dir / out / "12C_12C" / "T.dat";
      if (signal == SIGTERM) {
        // It stops cleanly: a summary of what is done, each row as the whole batch has it,
        // every directory begun complete, and the journal kept for --resume.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
        const std::string summary = read_file(dir / out / "summary.csv");
        const std::size_t rows = record_count(summary) - 1;
        if (rows == reactions) continue;  // the signal came after the last reaction
        EXPECT_GT(rows, 20u);
        EXPECT_EQ(summary, whole_summary.substr(0, summary.size()));
        std::size_t directories = 0;
        for (const auto& entry : fs::directory_iterator(dir / out)) {
          if (!entry.is_directory()) continue;
          ++directories;
          const std::string name = entry.path().filename().string();
          for (const char* file :
               {"Potential.DAT", "Bdis.dat", "T.dat", "sigma_cap.DAT", "console.out"}) {
            EXPECT_EQ(read_file(entry.path() / file), whole.at(name + "/" + file))
                << name << file;
          }
        }
        EXPECT_EQ(directories, rows);
        EXPECT_TRUE(fs::exists(journal));
      } else {
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_FALSE(fs::exists(dir / out / "summary.csv"));
      }
      stopped_midway = true;

      struct stat before {};
      ASSERT_EQ(::stat(first_file.c_str(), &before), 0);
      const auto resumed = capture(arguments(out, true));
      EXPECT_EQ(resumed.status, 0);
      EXPECT_EQ(resumed.errors, "");
      EXPECT_TRUE(tree(dir / out) == whole) << "the resumed batch differs";
      // The reactions done before were kept, not computed again.
      struct stat after {};
      ASSERT_EQ(::stat(first_file.c_str(), &after), 0);
      EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
      EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }
    EXPECT_TRUE(stopped_midway) << "every batch ended before the signal, the longest of "
                                << 3000 * 64 << " reactions";
  }
}

// A finished batch run again without --resume and killed while it rewrites the
// directories: --resume must not trust the finished summary, whose directories the
// killed batch was rewriting.
TEST_F(ScaledBatch, ResumeAfterAKilledRerunTrustsOnlyTheJournal) {
  // 16O with another mass excess: the same reactions give other files.
  write_file(dir / "other_table.txt",
             driver_tests::reference_table_replacing(
                 16, 8, "  16    8      -4.2938   0.2815   0.0192\n"));
  const std::vector<std::string> rerun = {"--batch", "reactions.txt", "--jobs", "2",
                                          "--table", "other_table.txt"};
  auto with = [](std::vector<std::string> arguments, std::vector<std::string> more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
  };

  struct Case {
    const char* name;
    std::vector<std::string> first_batch;  // what the directory held before the rerun
  };
  const Case cases[] = {
      {"the same table", rerun},
      {"the same table, only sigma kept", with(rerun, {"--files", "sigma"})},
      {"another table", {"--batch", "reactions.txt", "--jobs", "2"}},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A rerun that ended before the kill is made again on a list four times as long.
    bool killed_midway = false;
    for (std::size_t reactions = 300, attempt = 1; !killed_midway && attempt <= 4;
         reactions *= 4, ++attempt) {
      std::string list;
      for (std::size_t i = 0; i < reactions; ++i) list += "16 8 208 82\n";
      write_file(dir / "reactions.txt", list);
      const std::string uninterrupted_out = "uninterrupted-" + std::to_string(reactions);
      if (!fs::exists(dir / uninterrupted_out)) {
        ASSERT_EQ(capture(with(rerun, {"--out", uninterrupted_out})).status, 0);
      }
      const auto uninterrupted = tree(dir / uninterrupted_out);

      const std::string out = "r" + std::to_string(++number);
      ASSERT_EQ(capture(with(c.first_batch, {"--out", out})).status, 0);
      const fs::path journal = dir / out / "summary.csv.journal";
      test_support::StartedProgram rewrite(dir.path(), with(rerun, {"--out", out}));
      const bool begun =
          wait_until([&] { return fs::exists(journal) && record_count(read_file(journal)) > 4; });
      ::kill(rewrite.pid(), SIGKILL);
      const int status = rewrite.wait().status;
      ASSERT_TRUE(begun);
      if (status == 0) continue;  // it ended first
      ASSERT_EQ(status, -1);
      killed_midway = true;

      const auto resumed = capture(with(rerun, {"--out", out, "--resume"}));
      EXPECT_EQ(resumed.status, 0);
      EXPECT_EQ(resumed.errors, "");
      EXPECT_TRUE(tree(dir / out) == uninterrupted) << "the resumed batch differs";
    }
    EXPECT_TRUE(killed_midway) << "every rerun ended before the kill";
  }
}

TEST_F(ScaledBatch, ResumeRefusesTheFilesOfAnotherBatch) {
  write_file(dir / "reactions.txt", mixed_list);
  write_file(dir / "other.txt", "12 6 12 6\n16 8 208 82\n");
  capture({"--batch", "other.txt", "--out", "out", "--shard", "1/2", "--summary-only"});
  const auto resumed =
      capture({"--batch", "reactions.txt", "--out", "out", "--shard", "1/2", "--resume"});
  EXPECT_EQ(resumed.status, 5);
  EXPECT_NE(resumed.errors.find("capture: cannot resume: "), std::string::npos) << resumed.errors;
  EXPECT_NE(resumed.errors.find("summary-1-of-2.csv was written by another batch"),
            std::string::npos)
      << resumed.errors;
}

// A summary or journal of the header an earlier version wrote ("E*", "shallow pocket"):
// its rows have other columns, and resuming from it would mix the two.
TEST_F(ScaledBatch, ResumeRefusesTheSummaryOfAnEarlierHeader) {
  write_file(dir / "reactions.txt", mixed_list);
  const std::string earlier_header =
      "line,reaction,end,A1,Z1,A2,Z2,B0,RB,Bm,hw,hw0,W1,Bcap,Qvalue,E*,energies,warnings";
  // Spelled out: <pty.h> defines B0, which the library's headers name.
  const std::string header =
      "line,reaction,end,A1,Z1,A2,Z2,B0,RB0,Vpocket,Bcap,RB,Bm,hw,hw0,W1,Qvalue,Estar,mu,energies,"
      "warnings";
  auto with_earlier_header = [&](std::string text) {
    return text.replace(text.find(header), header.size(), earlier_header);
  };
  struct Case {
    const char* what;
    std::vector<std::string> batch;
    const char* file;  // the file the earlier version wrote, made from this version's
    std::function<std::string(const std::string&)> earlier;
  };
  const std::vector<std::string> whole = {"--batch", "reactions.txt", "--out", "out"};
  const std::vector<std::string> shard = {"--batch", "reactions.txt", "--out", "out",
                                          "--shard", "1/2"};
  const Case cases[] = {
      {"a whole batch's summary", whole, "summary.csv", with_earlier_header},
      {"a shard's summary", shard, "summary-1-of-2.csv", with_earlier_header},
      // An earlier journal: the stamp, then the rows without a header.
      {"a shard's journal", shard, "summary-1-of-2.csv.journal",
       [&](const std::string& summary) {
         std::string text = summary;
         return text.erase(text.find(header), header.size() + 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir / "out");
    capture(c.batch);
    const fs::path summary = dir / "out" / (c.batch == shard ? "summary-1-of-2.csv" : "summary.csv");
    write_file(dir / "out" / c.file, c.earlier(read_file(summary)));
    const std::string before = read_file(summary);
    std::vector<std::string> resume = c.batch;
    resume.push_back("--resume");
    const auto resumed = capture(resume);
    EXPECT_EQ(resumed.status, 5);
    EXPECT_EQ(resumed.errors.rfind("capture: cannot resume: ", 0), 0u) << resumed.errors;
    EXPECT_NE(resumed.errors.find(std::string(c.file) +
                                  " does not have the summary header of this version of "
                                  "capture (" + header + "); resuming would mix rows of two "
                                  "layouts."),
              std::string::npos)
        << resumed.errors;
    EXPECT_EQ(read_file(summary), before);
  }
}

// Rows computed with other options hold other values, some under the same columns
// (--energies, the level of --band): --resume continues a batch with the options it was
// given, whether its stamp stands in a shard's summary or beside a whole batch's, and
// refuses any other, naming the option and touching nothing.
TEST_F(ScaledBatch, ResumeContinuesOnlyWithTheOptionsOfItsBatch) {
  write_file(dir / "reactions.txt", mixed_list);
  using Arguments = std::vector<std::string>;
  auto batch = [&](const std::string& out, const std::string& shard, const Arguments& options,
                   bool resume) {
    Arguments arguments = {"--batch", "reactions.txt", "--out", out,      "--shard",
                           shard,     "--files",       "sigma", "--quiet"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    if (resume) arguments.push_back("--resume");
    return capture(arguments);
  };
  struct Case {
    Arguments given;  // to the batch resumed
    Arguments other;  // to a --resume that must be refused
    const char* differences;
  };
  const Case cases[] = {
      {{"--energies", "E*=30:50:5"}, {}, "--energies 'E*=30,35,40,45,50' there, none here"},
      {{"--energies", "E*=30:50:5"},
       {"--energies", "Elab=30:50:5"},
       "--energies 'E*=30,35,40,45,50' there, 'Elab=30,35,40,45,50' here"},
      {{"--at", "E*=35"}, {}, "--at 'E*=35' there, none here"},
      {{"--at", "E*=35", "--band", "0.5"},
       {"--at", "E*=35", "--band", "0.95"},
       "--band '0.5' there, '0.95' here"},
      {{}, {"--energies", "60"}, "--energies none there, 'Ecm=60' here"},
  };
  int number = 0;
  for (const char* shard : {"1/1", "1/2"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(shard) + " " + c.differences);
      const std::string out = "out" + std::to_string(++number);
      const int status = batch(out, shard, c.given, false).status;
      const auto earlier = tree(dir / out);
      const auto refused = batch(out, shard, c.other, true);
      EXPECT_EQ(refused.status, 5);
      const std::string file = std::string(shard) == "1/2" ? "summary-1-of-2.csv"
                               : c.given.empty()          ? "summary.csv"
                                                          : "summary.csv.stamp";
      EXPECT_EQ(refused.errors,
                "capture: cannot resume: " + out + "/" + file +
                    " was written by a batch given other options than this one (" +
                    c.differences +
                    "); resuming would mix rows computed with both. Resume with the options of "
                    "that batch, run without --resume to start afresh, or give another --out.\n");
      EXPECT_TRUE(tree(dir / out) == earlier) << "a refused --resume changed the tree";
      EXPECT_EQ(batch(out, shard, c.given, true).status, status);
      EXPECT_TRUE(tree(dir / out) == earlier) << "the resumed batch differs";
    }
  }

  // A batch given none removes the stamp of an earlier batch beside its summary.
  const Arguments at = {"--at", "E*=35"};
  batch("again", "1/1", at, false);
  EXPECT_TRUE(fs::exists(dir / "again" / "summary.csv.stamp"));
  batch("again", "1/1", {}, false);
  EXPECT_FALSE(fs::exists(dir / "again" / "summary.csv.stamp"));
  EXPECT_EQ(batch("again", "1/1", at, true).status, 5);
  // A summary of --at columns without a stamp beside it, as an earlier version left it.
  batch("earlier", "1/1", at, false);
  fs::remove(dir / "earlier" / "summary.csv.stamp");
  const auto refused = batch("earlier", "1/1", {}, true);
  EXPECT_EQ(refused.status, 5);
  EXPECT_NE(refused.errors.find("earlier/summary.csv holds other columns of --at than this "
                                "batch, and its batch did not record its --at"),
            std::string::npos)
      << refused.errors;
}

// A batch given options, killed whenever: --resume with other options, or none, is refused
// and changes nothing; with the same ones it leaves the tree one uninterrupted batch leaves.
TEST_F(ScaledBatch, ResumesAKilledBatchOnlyWithItsOptions) {
  std::string list;
  for (int i = 0; i < 200; ++i) list += "16 8 208 82\n";
  write_file(dir / "reactions.txt", list);
  using Arguments = std::vector<std::string>;
  auto batch = [&](const std::string& out, const Arguments& options, bool resume) {
    Arguments arguments = {"--batch", "reactions.txt", "--out", out, "--files", "sigma",
                           "--quiet"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    if (resume) arguments.push_back("--resume");
    return arguments;
  };
  const std::string energies = "--energies 'E*=30,30.5,31,31.5,32,32.5,33,33.5,34,34'... ";
  struct Refused {
    Arguments options;
    std::string differences;
  };
  struct Case {
    Arguments given;
    std::vector<Refused> refused;
  };
  const Case cases[] = {
      {{"--energies", "E*=30:60:0.5"},
       {{{}, energies + "there, none here"},
        {{"--energies", "E*=30:60:1"},
         energies + "there, 'E*=30,31,32,33,34,35,36,37,38,39,40,41,4'... here"}}},
      {{"--energies", "E*=30:60:0.5", "--at", "E*=35", "--band", "0.68"},
       {{{"--energies", "E*=30:60:0.5", "--at", "E*=35"}, "--band '0.68' there, none here"},
        {{"--energies", "E*=30:60:0.5", "--at", "E*=35", "--band", "0.95"},
         "--band '0.68' there, '0.95' here"}}},
  };
  int number = 0;
  for (const Case& c : cases) {
    const std::string whole = "whole" + std::to_string(++number);
    const std::string out = "killed" + std::to_string(number);
    SCOPED_TRACE(out);
    ASSERT_EQ(capture(batch(whole, c.given, false)).status, 0);
    Arguments arguments = batch(out, c.given, false);
    arguments.insert(arguments.end(), {"--jobs", "1"});
    test_support::StartedProgram killed(dir.path(), arguments);
    const fs::path journal = dir / out / "summary.csv.journal";
    ASSERT_TRUE(
        wait_until([&] { return fs::exists(journal) && record_count(read_file(journal)) > 4; }));
    ::kill(killed.pid(), SIGKILL);
    killed.wait();  // killed, or ended just before: the stamp then stands beside its summary

    // The lock a killed batch leaves behind goes with the next batch that takes it.
    auto killed_tree = [&] {
      auto files = tree(dir / out);
      files.erase("summary.csv.lock");
      return files;
    };
    const auto earlier = killed_tree();
    for (const Refused& other : c.refused) {
      const auto refused = capture(batch(out, other.options, true));
      EXPECT_EQ(refused.status, 5);
      EXPECT_NE(refused.errors.find("(" + other.differences + ")"), std::string::npos)
          << refused.errors;
      EXPECT_TRUE(killed_tree() == earlier) << "a refused --resume changed the tree";
    }
    EXPECT_EQ(capture(batch(out, c.given, true)).status, 0);
    EXPECT_TRUE(tree(dir / out) == tree(dir / whole)) << "the resumed batch differs";
  }
}

TEST_F(ScaledBatch, KeepsTheChosenFilesOrNoneWithTheSameSummary) {
  write_file(dir / "reactions.txt", mixed_list);
  const auto whole = capture({"--batch", "reactions.txt", "--out", "whole"});
  const auto lean = capture({"--batch", "reactions.txt", "--out", "lean", "--files", "sigma,bdis"});
  const auto bare = capture({"--batch", "reactions.txt", "--out", "bare", "--summary-only"});
  for (const auto* run : {&lean, &bare}) {
    EXPECT_EQ(run->status, whole.status);
    EXPECT_EQ(run->errors, whole.errors);
  }
  const auto full = tree(dir / "whole");
  std::map<std::string, std::string> expected;
  for (const auto& [path, content] : full) {
    // The run record is written whatever is kept.
    if (path == "summary.csv" || path.ends_with("/sigma_cap.DAT") || path.ends_with("/Bdis.dat") ||
        path.ends_with("/run.txt")) {
      expected[path] = content;
    }
  }
  EXPECT_TRUE(tree(dir / "lean") == expected);
  EXPECT_TRUE(tree(dir / "bare") ==
              (std::map<std::string, std::string>{{"summary.csv", full.at("summary.csv")}}));
  // --resume with more files than were kept computes the reactions again.
  EXPECT_EQ(capture({"--batch", "reactions.txt", "--out", "lean", "--resume"}).status, 1);
  EXPECT_TRUE(tree(dir / "lean") == full);
}

// What a batch holds of its list does not grow with it: the shard 1/1000 of a list of a
// million lines, every 7th of them no reaction, stays under 64 MB; the whole list held at
// once took 317 MB, 481 MB with such lines. An instrumented build (AddressSanitizer)
// holds far more of its own.
TEST_F(ScaledBatch, RunsAShardOfAMillionLinesInBoundedMemory) {
  if (test_support::address_sanitized) {
    GTEST_SKIP() << "the resident memory of an instrumented build is not the program's";
  }
  const char* const projectiles[] = {"12 6", "16 8", "40 18", "48 20", "64 28"};
  const char* const targets[] = {"144 62", "208 82", "238 92", "248 96"};
  std::string list;
  constexpr std::size_t lines = 1000000;
  for (std::size_t i = 0; i < lines; ++i) {
    if (i % 7 == 6) {
      list += "16 8 x 82\n";
    } else {
      list += std::string(projectiles[(i / 7) % 5]) + " " + targets[(i / 35) % 4] + "\n";
    }
  }
  write_file(dir / "reactions.txt", list);
  list.clear();
  list.shrink_to_fit();

  // A child's peak starts from what this process holds when it forks (Linux keeps it
  // across exec): memory that earlier tests of this process freed is handed back first,
  // and what is left must be far below the bound for the peak to be the program's.
  malloc_trim(0);
  const long own_kilobytes = resident_kilobytes();
  ASSERT_LT(own_kilobytes, 16 * 1024) << "this test process holds too much to measure a child";
  const textio::FileDescriptor errors(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  const pid_t child = start_capture(dir.path(),
                                    {"--batch", "reactions.txt", "--shard", "1/1000",
                                     "--summary-only", "--out", "out"},
                                    errors.get());
  int status = 0;
  rusage usage{};
  ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);  // the lines that hold no reaction
  EXPECT_EQ(record_count(read_file(dir / "out" / "summary-1-of-1000.csv")), 2u + lines / 1000);
  const long peak_kilobytes = usage.ru_maxrss;
  EXPECT_LT(peak_kilobytes, 64 * 1024);
}

TEST_F(ScaledBatch, ShowsProgressOnATerminalOnly) {
  write_file(dir / "reactions.txt", mixed_list);
  for (const bool quiet : {false, true}) {
    int terminal = -1, device = -1;
    ASSERT_EQ(::openpty(&terminal, &device, nullptr, nullptr, nullptr), 0);
    std::vector<std::string> arguments = {"--batch", "reactions.txt", "--out", "out"};
    if (quiet) arguments.push_back("--quiet");
    const pid_t child = start_capture(dir.path(), arguments, device);
    ::close(device);
    std::string shown;
    char buffer[4096];
    for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;) {
      shown.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(terminal);
    const int status = wait_for(child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // The diagnostics as ever (the terminal turns each line end into CR LF).
    EXPECT_NE(shown.find("line 6: capture: severe (59)"), std::string::npos) << shown;
    const std::string line_start = "\r\033[Kcapture: ";
    if (quiet) {
      EXPECT_EQ(shown.find(line_start), std::string::npos) << shown;
    } else {
      // How far the batch has come when the line is first drawn depends on the machine.
      EXPECT_TRUE(std::regex_search(shown, std::regex("\r\033\\[Kcapture: [0-8] of 8 reactions")))
          << shown;
      EXPECT_TRUE(shown.ends_with("\r\033[K")) << "the line is erased at the end";
    }
  }
}

}  // namespace
