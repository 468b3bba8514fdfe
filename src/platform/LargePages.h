#pragma once
// Memory for one large piece of work on a file. The first touch of each small
// page of fresh memory costs the system more than the work done on it; where
// the system allows, a large buffer takes its pages two megabytes at a time.
#include <cstddef>

namespace largepages {

// Asks for large pages under the whole two-megabyte stretches of the buffer
// (before it is first written); a small buffer or a system without them is left as it is.
void prefer(void* data, std::size_t size);

// One region of the address space taken at once, handed out from its start
// and given back whole: nothing in it is freed alone.
class Region {
  public:
    explicit Region(std::size_t capacity);
    ~Region();
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;

    // `size` bytes aligned for any object; null once the region is full.
    void* take(std::size_t size);
    bool holds(const void* p) const;

  private:
    char* base_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
};

} // namespace largepages
