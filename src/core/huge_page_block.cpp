/*
 * Backs HugePageBlock with an anonymous mapping of twice the block's size, trimmed to the one
 * size-aligned block inside it and advised for a huge page. A monotonic buffer resource over that
 * block serves every allocation and passes requests that no longer fit to the upstream resource.
 * Deallocation is left to the buffer, and the mapping is unmapped only in the destructor.
 */
#include "core/huge_page_block.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace capture::detail {
namespace {

// `size` bytes aligned to `size`, advised into a huge page.
void* map_aligned_block(std::size_t size) {
  // Twice the size, then the unaligned ends cut off.
  void* const mapped =
      ::mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  // Rounds start up to a multiple of size, which must be a power of two: with size 0x200000 and
  // start 0x1000, aligned is 0x200000.
  const std::uintptr_t aligned = (start + size - 1) & ~(std::uintptr_t{size} - 1);
  // The unaligned head is unmapped, and the tail beyond aligned + size below, leaving exactly size
  // bytes mapped.
  if (aligned > start) ::munmap(mapped, aligned - start);
  if (const std::uintptr_t end = start + 2 * size; end > aligned + size) {
    ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
  }
#ifdef MADV_HUGEPAGE
  ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);  // only advice
#endif
  return reinterpret_cast<void*>(aligned);
}

}  // namespace

HugePageBlock::HugePageBlock(std::pmr::memory_resource* beyond)
    : mapping_(map_aligned_block(size)), within_(mapping_, size, beyond) {}

HugePageBlock::~HugePageBlock() {
  // The buffer is released first, so that it gives back what it took from upstream before its
  // memory is unmapped.
  within_.release();
  ::munmap(mapping_, size);
}

void* HugePageBlock::do_allocate(std::size_t bytes, std::size_t alignment) {
  return within_.allocate(bytes, alignment);
}

void HugePageBlock::do_deallocate(void* p, std::size_t bytes, std::size_t alignment) {
  within_.deallocate(p, bytes, alignment);
}

bool HugePageBlock::do_is_equal(const std::pmr::memory_resource& other) const noexcept {
  return this == &other;
}

}  // namespace capture::detail
