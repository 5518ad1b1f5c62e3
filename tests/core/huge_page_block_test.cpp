// The block a loaded table lives in: its memory in one aligned block, the rest beyond it.

#include "core/huge_page_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory_resource>

namespace {

using capture::detail::HugePageBlock;

// Counts what reaches it and hands it on to the default resource.
class CountingResource : public std::pmr::memory_resource {
 public:
  int allocations = 0;

 private:
  void* do_allocate(std::size_t bytes, std::size_t alignment) override {
    ++allocations;
    return std::pmr::new_delete_resource()->allocate(bytes, alignment);
  }
  void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override {
    std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
  }
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
    return this == &other;
  }
};

std::uintptr_t address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

TEST(HugePageBlock, HandsOutOneAlignedBlockThenWhatLiesBeyond) {
  CountingResource beyond;
  HugePageBlock block(&beyond);
  // Three pieces that fill most of the block, as a table and its grids do.
  void* const first = block.allocate(800'000, 8);
  void* const second = block.allocate(600'000, 64);
  void* const third = block.allocate(600'000, 8);
  const std::uintptr_t start = address(first) & ~(std::uintptr_t{HugePageBlock::size} - 1);
  for (void* piece : {first, second, third}) {
    EXPECT_GE(address(piece), start);
    EXPECT_LE(address(piece) + 600'000, start + HugePageBlock::size);
  }
  EXPECT_EQ(address(second) % 64, 0u);
  EXPECT_EQ(beyond.allocations, 0);
  // Every byte is there to be written, and keeps what was written.
  std::memset(first, 1, 800'000);
  std::memset(third, 3, 600'000);
  EXPECT_EQ(static_cast<const unsigned char*>(first)[799'999], 1);
  EXPECT_EQ(static_cast<const unsigned char*>(third)[0], 3);
  // The block is full: a further piece comes from beyond it.
  void* const fourth = block.allocate(200'000, 8);
  EXPECT_EQ(beyond.allocations, 1);
  EXPECT_TRUE(address(fourth) < start || address(fourth) >= start + HugePageBlock::size);
}

}  // namespace
