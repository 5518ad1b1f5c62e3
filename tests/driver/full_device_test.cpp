// Runs and batches on a device that fills up part way through: the files complete before
// the failure are whole on it, the diagnostic names the file that did not fit, the status
// is its number, and a batch resumes once there is room.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::reference_run_file;
using test_support::TemporaryDirectory;
using test_support::tree;
using test_support::write_file;

const std::string reference = "ca48_cm248";

std::string failure(const char* call) {
  return std::string(call) + ": " + std::strerror(errno);
}

// Gives this test process a mount namespace of its own (inside a user namespace of its
// own when it may not make one otherwise, as a user other than root), so that what it
// mounts is seen by it and the runs it starts alone, and goes with it. Empty when done,
// else what failed.
std::string enter_own_mount_namespace() {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (::unshare(CLONE_NEWNS) != 0) {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return failure("unshare");
    try {
      write_file("/proc/self/setgroups", "deny");
      write_file("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
      write_file("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    } catch (const std::exception& e) {
      return e.what();
    }
  }
  // Mounts made here must not reach the namespace this one was copied from.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return failure("mount");
  return "";
}

// A tmpfs of `size` bytes on `directory` while the object lives.
class SmallDevice {
 public:
  SmallDevice(const fs::path& directory, std::size_t size) : directory_(directory) {
    const std::string options = "size=" + std::to_string(size);
    if (::mount("tmpfs", directory.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      error_ = failure("mount tmpfs");
    }
  }
  ~SmallDevice() {
    if (error_.empty()) ::umount2(directory_.c_str(), MNT_DETACH);
  }
  // Room made on the device, its files kept; false when the system refuses.
  bool grow_to(std::size_t size) {
    const std::string options = "size=" + std::to_string(size);
    return ::mount("tmpfs", directory_.c_str(), "tmpfs", MS_REMOUNT, options.c_str()) == 0;
  }
  SmallDevice(const SmallDevice&) = delete;
  SmallDevice& operator=(const SmallDevice&) = delete;
  const std::string& error() const { return error_; }

 private:
  fs::path directory_;
  std::string error_;
};

// The first `count` records of a text of CR LF records.
std::string first_records(const std::string& text, int count) {
  std::size_t end = 0;
  for (int i = 0; i < count; ++i) end = text.find("\r\n", end) + 2;
  return text.substr(0, end);
}

// 48Ca + 248Cm writes a "T.dat" of 417 kB; a device of 256 kB takes "Potential.DAT"
// and "Bdis.dat", written before it, and fills during "T.dat".
TEST(FullDevice, KeepsTheFilesCompleteBeforeTheWriteThatFailed) {
  if (const std::string why = enter_own_mount_namespace(); !why.empty()) {
    GTEST_SKIP() << "no mount namespace for a small device here (" << why << ")";
  }
  TemporaryDirectory dir;
  const fs::path run_dir = dir / "device";
  fs::create_directory(run_dir);
  const SmallDevice device(run_dir, 256 * 1024);
  ASSERT_EQ(device.error(), "");
  // The table stays off the device: the device is for the files the run writes, and
  // for them alone (the standard streams go to `dir`).
  write_file(dir / "WS4_Beta4.txt", test_support::reference_table());
  fs::create_symlink(dir / "WS4_Beta4.txt", run_dir / "WS4_Beta4.txt");

  const auto run = test_support::run_capture_program(
      run_dir, reference_run_file(reference, "console.in"), {}, dir.path());

  EXPECT_EQ(run.status, 38);
  EXPECT_EQ(run.errors, "capture: severe (38): error during write, unit 11, file " +
                            (run_dir / "T.dat").string() + "\n");
  // The console has the prompt and the reaction record: the run ended in the energies.
  EXPECT_EQ(run.output, first_records(reference_run_file(reference, "console.out"), 2));
  for (const char* name : {"Potential.DAT", "Bdis.dat"}) {
    EXPECT_EQ(read_file(run_dir / name), reference_run_file(reference, name)) << name;
  }
  // The files cut short hold the beginning of their records, nothing else.
  const std::string transmission = read_file(run_dir / "T.dat");
  const std::string all_transmission = reference_run_file(reference, "T.dat");
  EXPECT_GT(transmission.size(), 0u);
  EXPECT_LT(transmission.size(), all_transmission.size());
  EXPECT_TRUE(all_transmission.starts_with(transmission));
  EXPECT_TRUE(reference_run_file(reference, "sigma_cap.DAT")
                  .starts_with(read_file(run_dir / "sigma_cap.DAT")));
}

// The directory and the end of each row of a summary or journal: "line,reaction,end,...".
std::vector<std::pair<std::string, std::string>> row_ends(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> ends;
  std::istringstream records(text);
  for (std::string record; std::getline(records, record);) {
    if (record.starts_with("#") || record.starts_with("line,")) continue;
    std::istringstream fields(record);
    std::string line, reaction, end;
    std::getline(fields, line, ',');
    std::getline(fields, reaction, ',');
    std::getline(fields, end, ',');
    ends.emplace_back(reaction, end);
  }
  return ends;
}

std::size_t size_of(const std::map<std::string, std::string>& files) {
  std::size_t size = 0;
  for (const auto& [name, content] : files) size += content.size();
  return size;
}

// A batch whose output device fills after about half its reactions: a reaction that
// could not write its files ends as error 38, the batch ends with 1 (or with 38 when the
// summary or the journal itself no longer fits), and no row of the summary or the journal
// vouches for a reaction whose files are not whole. Once there is room, --resume completes
// the tree one uninterrupted batch leaves.
TEST(FullDevice, ABatchThatFillsItsDeviceResumesOnceThereIsRoom) {
  if (const std::string why = enter_own_mount_namespace(); !why.empty()) {
    GTEST_SKIP() << "no mount namespace for a small device here (" << why << ")";
  }
  TemporaryDirectory dir;
  write_file(dir / "WS4_Beta4.txt", test_support::reference_table());
  std::string list;
  for (int i = 0; i < 16; ++i) list += i % 4 == 3 ? "12 6 12 6\n" : "16 8 208 82\n";
  write_file(dir / "reactions.txt", list);
  const std::vector<std::string> batch = {"--batch", "reactions.txt", "--jobs", "2", "--out"};
  auto into = [&](const std::string& out, bool resume) {
    std::vector<std::string> arguments = batch;
    arguments.push_back(out);
    if (resume) arguments.push_back("--resume");
    return test_support::run_capture_program(dir.path(), "", arguments);
  };
  ASSERT_EQ(into("whole", false).status, 0);
  const auto whole = tree(dir / "whole");

  fs::create_directory(dir / "device");
  SmallDevice device(dir / "device", size_of(whole) / 2);
  ASSERT_EQ(device.error(), "");
  const std::string out = "device/out";
  const auto filled = into(out, false);
  ASSERT_TRUE(filled.status == 1 || filled.status == 38) << filled.status << filled.errors;
  EXPECT_NE(filled.errors.find("capture: severe (38): error during write, unit "),
            std::string::npos)
      << filled.errors;
  if (filled.status == 38) {
    // What ended the batch is the last line: the summary or its journal did not fit.
    const std::string summary = (dir / out / "summary.csv").string();
    EXPECT_TRUE(filled.errors.ends_with(summary + "\n") ||
                filled.errors.ends_with(summary + ".journal\n"))
        << filled.errors;
  }
  // Every reaction that the summary or the journal holds as done is whole.
  for (const char* record : {"summary.csv", "summary.csv.journal"}) {
    if (!fs::exists(dir / out / record)) continue;
    for (const auto& [reaction, end] : row_ends(read_file(dir / out / record))) {
      if (end.starts_with("error")) continue;
      for (const auto& [name, content] : whole) {
        if (!name.starts_with(reaction + "/")) continue;
        EXPECT_EQ(read_file(dir / out / name), content) << record << " vouches for " << name;
      }
    }
  }

  ASSERT_TRUE(device.grow_to(4 * size_of(whole)));
  const auto resumed = into(out, true);
  EXPECT_EQ(resumed.status, 0);
  EXPECT_EQ(resumed.errors, "");
  EXPECT_TRUE(tree(dir / out) == whole) << "the resumed batch differs";
}

// Every mode's standard output, when it cannot be written, ends the run with 38 as a
// file would; the console dialogue already did.
TEST(FullDevice, AStandardOutputThatCannotBeWrittenEndsWith38) {
  TemporaryDirectory dir;
  write_file(dir / "WS4_Beta4.txt", test_support::reference_table());
  write_file(dir / "reactions.txt", "16 8 208 82\n");
  for (const char* shard : {"1/2", "2/2"}) {
    ASSERT_EQ(test_support::run_capture_program(dir.path(), "",
                                                {"--batch", "reactions.txt", "--out", "split",
                                                 "--summary-only", "--shard", shard})
                  .status,
              0);
  }
  for (const char* arguments : {"--help", "--version", "--merge split", ""}) {
    SCOPED_TRACE(arguments);
    const std::string command = "cd '" + dir.path().string() + "' && echo 16 8 208 82 | '" +
                                CAPTURE_BINARY + "' " + arguments + " >/dev/full 2>errors.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 38);
    EXPECT_EQ(read_file(dir / "errors.txt"),
              "capture: severe (38): error during write, unit -1, file /dev/stdout\n");
  }
}

// Runs `command` with `sh -c` in `directory` under a file-size limit of `kib` KiB
// (ulimit -f), standard error to "errors" there; its exit status, or -1 when it did not
// exit (a signal ended it).
int run_limited(const fs::path& directory, int kib, const std::string& command) {
  const std::string line = "cd '" + directory.string() + "' && ulimit -f " + std::to_string(kib) +
                           " && exec " + command + " 2>errors";
  const pid_t child = ::fork();
  if (child == 0) {
    // The limit is the only difference from a full device: SIGXFSZ as the shell leaves it.
    std::signal(SIGXFSZ, SIG_DFL);
    ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -2;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that reaches the size limit (SIGXFSZ, EFBIG) fails its write as a full device
// does: the console run, a batch and make_nuclide_table end with their diagnostic and
// status, not by the signal, and the table tool leaves the earlier table whole.
TEST(FullDevice, AFileSizeLimitIsAFullDevice) {
  TemporaryDirectory dir;
  write_file(dir / "WS4_Beta4.txt", test_support::reference_table());
  write_file(dir / "reactions.txt", "48 20 248 96\n");

  EXPECT_EQ(run_limited(dir.path(), 64, "sh -c 'echo 48 20 248 96 | " CAPTURE_BINARY " >/dev/null'"),
            38);
  EXPECT_EQ(read_file(dir / "errors"),
            "capture: severe (38): error during write, unit 11, file " + (dir / "T.dat").string() +
                "\n");
  EXPECT_TRUE(reference_run_file(reference, "T.dat").starts_with(read_file(dir / "T.dat")));

  EXPECT_EQ(run_limited(dir.path(), 64,
                        CAPTURE_BINARY " --batch reactions.txt --out out --quiet >/dev/null"),
            1);
  EXPECT_EQ(read_file(dir / "errors"),
            "line 1: capture: severe (38): error during write, unit 11, file " +
                (dir / "out" / "48Ca_248Cm" / "T.dat").string() + "\n");
  EXPECT_NE(read_file(dir / "out" / "summary.csv").find(",error 38,"), std::string::npos);

  const std::string earlier = "an earlier table\n";
  write_file(dir / "table.txt", earlier);
  EXPECT_EQ(run_limited(dir.path(), 64, MAKE_NUCLIDE_TABLE_PATH " table.txt"), 1);
  EXPECT_EQ(read_file(dir / "errors"),
            "make_nuclide_table: error while writing table.txt: File too large\n");
  EXPECT_EQ(read_file(dir / "table.txt"), earlier);
  EXPECT_FALSE(fs::exists(dir / "table.txt.partial"));
}

}  // namespace
