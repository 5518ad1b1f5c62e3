// Reading in bounded memory: endless inputs (a table that is /dev/zero, a pipe that
// never ends its line or its item) end with their diagnostic after a bounded
// allocation, and a line of 100 MB of blanks before the numbers costs no more than a
// short one. Every allocation of this test program is counted, so the bounds hold for
// whatever the reader and its channel allocate.

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "textio/channel_file.h"
#include "textio/free_form_reader.h"
#include "textio/input_channel.h"
#include "textio/io_failure.h"

namespace {

std::atomic<std::size_t> allocated{0};
std::atomic<std::size_t> peak_allocated{0};

void* counted_allocation(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  const std::size_t now = allocated += malloc_usable_size(block);
  std::size_t peak = peak_allocated;
  while (now > peak && !peak_allocated.compare_exchange_weak(peak, now)) {
  }
  return block;
}

void counted_release(void* block) {
  if (block == nullptr) return;
  allocated -= malloc_usable_size(block);
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return counted_allocation(size); }
void* operator new[](std::size_t size) { return counted_allocation(size); }
void operator delete(void* block) noexcept { counted_release(block); }
void operator delete[](void* block) noexcept { counted_release(block); }
void operator delete(void* block, std::size_t) noexcept { counted_release(block); }
void operator delete[](void* block, std::size_t) noexcept { counted_release(block); }

namespace {

constexpr std::uint64_t KiB = 1024;
constexpr std::uint64_t MiB = 1024 * KiB;
// A read-ahead buffer that grows to hold `held` bytes: it doubles, and while it moves,
// the old one and the new one are both allocated.
constexpr std::size_t growing_buffer_bound(std::size_t held) { return 3 * held + 256 * KiB; }

// The most that `run` allocates on top of what is allocated before it.
template <class Run>
std::size_t peak_allocation_of(Run run) {
  const std::size_t before = allocated;
  peak_allocated = before;
  run();
  return peak_allocated - before;
}

// A pipe that a writer thread feeds: `head`, then `body` over and over, `repeats` times
// (without end when 0), then `tail`, until the reading side closes.
class PipeFeed {
 public:
  PipeFeed(std::string head, const std::string& body, std::uint64_t repeats, std::string tail) {
    int ends[2];
    if (::pipe(ends) != 0) throw std::runtime_error("pipe failed");
    read_end_ = textio::FileDescriptor(ends[0]);
    // The body goes out in blocks of many copies: one write each.
    const std::uint64_t copies_per_block = std::max<std::uint64_t>(64 * KiB / body.size(), 1);
    std::string block;
    for (std::uint64_t i = 0; i < copies_per_block; ++i) block += body;
    writer_ = std::thread([=, write_end = ends[1]] {
      bool open = write_all(write_end, head);
      for (std::uint64_t done = 0; open && (repeats == 0 || done < repeats);) {
        const std::uint64_t copies =
            repeats == 0 ? copies_per_block : std::min(copies_per_block, repeats - done);
        open = write_all(write_end, std::string_view(block).substr(0, copies * body.size()));
        done += copies;
      }
      if (open) write_all(write_end, tail);
      ::close(write_end);
    });
  }
  ~PipeFeed() {
    read_end_.close();  // a writer still writing fails and stops
    writer_.join();
  }
  int descriptor() const { return read_end_.get(); }

 private:
  static bool write_all(int fd, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }

  textio::FileDescriptor read_end_;
  std::thread writer_;
};

class BoundedMemory : public testing::Test {
 protected:
  // A writer meeting a closed pipe gets an error, not the end of the test program.
  void SetUp() override { std::signal(SIGPIPE, SIG_IGN); }
};

std::optional<textio::IoFailure> failure_of_read(textio::InputChannel& channel,
                                                 std::vector<double>& targets) {
  try {
    textio::read_free_form(channel, targets);
  } catch (const textio::IoFailure& failure) {
    return failure;
  }
  return std::nullopt;
}

TEST_F(BoundedMemory, TableThatIsDevZeroEndsAtItsFirstByte) {
  std::optional<textio::IoFailure> failure;
  const std::size_t used = peak_allocation_of([&] {
    auto table = textio::InputChannel::open_file(1, "/dev/zero");
    std::vector<double> record(5);
    failure = failure_of_read(table, record);
  });
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->number(), 59);
  ASSERT_TRUE(failure->location());
  EXPECT_EQ(failure->location()->column, 1u);
  EXPECT_EQ(failure->location()->text, std::string(textio::located_text_length, '\0'));
  EXPECT_TRUE(failure->location()->text_cut);
  EXPECT_LT(used, textio::default_read_size + 64 * KiB);
}

// Without a line end, an endless item grows only to the longest item a read holds, and
// then fails: 64 when it could stand in a number, 59 when it could not (when its first
// byte other than a digit can, a repeat count could still follow, so it reads on).
TEST_F(BoundedMemory, EndlessItemEndsAtTheLongestItem) {
  struct Case {
    const char* head;
    const char* body;
    int number;
  };
  for (const Case& c : {Case{"1 2 ", "1234567890", 64}, Case{"1 2 +", "x", 59}}) {
    SCOPED_TRACE(c.head);
    const PipeFeed feed(c.head, c.body, 0, "");
    std::optional<textio::IoFailure> failure;
    const std::size_t used = peak_allocation_of([&] {
      auto console = textio::InputChannel::console(feed.descriptor());
      std::vector<double> answer(4);
      failure = failure_of_read(console, answer);
    });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->number(), c.number);
    EXPECT_EQ(failure->location()->column, 5u);
    EXPECT_TRUE(failure->location()->text_cut);
    EXPECT_GT(used, textio::max_item_length);  // the item was held, up to the bound
    EXPECT_LT(used, growing_buffer_bound(textio::max_item_length));
  }
}

TEST_F(BoundedMemory, HundredMegabytesOfBlanksCostNothing) {
  constexpr std::uint64_t blank_blocks = 100 * MiB / KiB;
  const PipeFeed feed("", std::string(KiB, ' '), blank_blocks, "48 20 208 82\n");
  std::vector<double> answer(4);
  std::optional<textio::IoFailure> failure;
  const std::size_t used = peak_allocation_of([&] {
    auto console = textio::InputChannel::console(feed.descriptor());
    failure = failure_of_read(console, answer);
  });
  EXPECT_FALSE(failure);
  EXPECT_EQ(answer, (std::vector<double>{48, 20, 208, 82}));
  EXPECT_LT(used, textio::default_read_size + 64 * KiB);
}

// The rest of a record after the last number is skipped as it streams past.
TEST_F(BoundedMemory, EndlessRestOfARecordIsSkippedAsItPasses) {
  const PipeFeed feed("1 2 3 4 5 ", "6 7 8 9 ", 20 * MiB / 8, "\n10 11 12 13 14\n");
  std::vector<double> record(5);
  const std::size_t used = peak_allocation_of([&] {
    auto table = textio::InputChannel::console(feed.descriptor());
    textio::read_free_form(table, record);
    textio::read_free_form(table, record);
  });
  EXPECT_EQ(record, (std::vector<double>{10, 11, 12, 13, 14}));
  EXPECT_LT(used, textio::default_read_size + 64 * KiB);
}

// Whole records, as a batch reads its reactions list, are held up to a bound.
TEST_F(BoundedMemory, EndlessRecordEndsWith66) {
  const PipeFeed feed("16 8 208 82\n", "9", 0, "");
  auto list = textio::InputChannel::console(feed.descriptor(), "/w/reactions.txt");
  EXPECT_EQ(list.next_record(), "16 8 208 82");
  std::optional<textio::IoFailure> failure;
  const std::size_t used = peak_allocation_of([&] {
    try {
      list.next_record();
    } catch (const textio::IoFailure& caught) {
      failure = caught;
    }
  });
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->number(), 66);
  EXPECT_EQ(textio::location_line(*failure),
            "capture: at line 2, column 1 of /w/reactions.txt: '" + std::string(40, '9') + "'...");
  EXPECT_LT(used, growing_buffer_bound(textio::max_record_length));
}

}  // namespace
