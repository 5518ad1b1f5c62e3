#pragma once
// A block of memory for data that is filled once and kept: on Linux backed by one
// transparent huge page, so that filling it costs one page fault instead of one for each
// 4 KiB page (on a virtual machine a fault costs about 10 us, the fault of a huge page
// about ten of them). Where the system has no huge page to give, it is ordinary memory,
// touched page by page. The block hands out memory from its start, once; nothing is given
// back before the block goes.

#include <cstddef>
#include <memory_resource>

namespace capture::detail {

class HugePageBlock : public std::pmr::memory_resource {
 public:
  static constexpr std::size_t size = std::size_t{2} << 20;

  // Requests beyond the block go to `beyond`. Fails with std::bad_alloc where no block
  // can be mapped.
  explicit HugePageBlock(std::pmr::memory_resource* beyond = std::pmr::new_delete_resource());
  ~HugePageBlock() override;
  HugePageBlock(const HugePageBlock&) = delete;
  HugePageBlock& operator=(const HugePageBlock&) = delete;

 private:
  void* do_allocate(std::size_t bytes, std::size_t alignment) override;
  void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override;
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override;

  void* mapping_;  // the block
  std::pmr::monotonic_buffer_resource within_;
};

}  // namespace capture::detail
