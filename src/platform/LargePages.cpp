/*
 * Reserves one anonymous private mapping with no swap reserved for it, asks the system to back its
 * whole two-megabyte stretches with large pages, and hands out bytes from its start in steps
 * rounded to max_align_t. The mapping goes back whole in the destructor.
 */
#include "platform/LargePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace largepages {

namespace {
constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
}

void prefer(void* data, std::size_t size) {
    // Start rounded up and end rounded down to 2 MiB: data at 0x100000 with size 5 MiB gives from
    // 0x200000 and to 0x600000, so 4 MiB are advised.
    const auto from = (reinterpret_cast<std::uintptr_t>(data) + kLargePage - 1) & ~(kLargePage - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kLargePage - 1);
    if (to <= from) return;
    // Advice only: where it is refused the pages stay small.
    (void)::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

Region::Region(std::size_t capacity) {
    void* p =
        ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    // On failure base_ stays null, so take returns null, holds is false and nothing is unmapped.
    if (p == MAP_FAILED) return;
    base_ = static_cast<char*>(p);
    capacity_ = capacity;
    prefer(base_, capacity_);
}

Region::~Region() {
    if (base_) ::munmap(base_, capacity_);
}

void* Region::take(std::size_t size) {
    constexpr std::size_t align = alignof(std::max_align_t);
    const std::size_t rounded = (size + align - 1) & ~(align - 1);
    // rounded < size catches rounding that wraps near SIZE_MAX, and used_ never passes capacity_,
    // so the subtraction cannot underflow.
    if (!base_ || rounded < size || rounded > capacity_ - used_) return nullptr;
    void* p = base_ + used_;
    used_ += rounded;
    return p;
}

bool Region::holds(const void* p) const {
    const char* c = static_cast<const char*>(p);
    return base_ && c >= base_ && c < base_ + capacity_;
}

} // namespace largepages
