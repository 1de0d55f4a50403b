/*
 * Gives the line list its memory: a Region is either a mapping or a plain array, and GrowingBuffer
 * swaps its Region for a bigger one when the next bytes do not fit.
 */
#include "questions/TextArena.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace questions::lines {

Region::Region(size_t size) : size_(size) {
    if (size == 0) return;
#if defined(MAP_ANONYMOUS)
    if (size >= kHugePage) {
        const size_t rounded = (size + kHugePage - 1) & ~(kHugePage - 1);
        // The spare huge page leaves room to move the start up to a 2 MiB boundary: 3 MiB is
        // rounded to 4 and maps 6.
        const size_t length = rounded + kHugePage;
        void* m = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED) throw std::bad_alloc();
        map_ = m;
        mapLength_ = length;
        const auto start = (reinterpret_cast<uintptr_t>(m) + kHugePage - 1) & ~uintptr_t{kHugePage - 1};
        data_ = reinterpret_cast<char*>(start);
#if defined(MADV_HUGEPAGE)
        // The last, partly used huge page too: its unused part costs less resident memory
        // than the hundreds of small page faults that filling it would take.
        ::madvise(data_, rounded, MADV_HUGEPAGE);
#endif
        return;
    }
#endif
    data_ = new char[size];
}

Region::~Region() {
    // data_ may lie past the mapping's start, so map_ is what gets unmapped.
    if (map_) ::munmap(map_, mapLength_);
    else delete[] data_;
}

void GrowingBuffer::Append(const char* p, size_t n) {
    if (n == 0) return;
    if (!region_ || region_->size() - size_ < n) {
        // Growing moves the bytes, so a pointer from data() does not outlast it.
        auto bigger = std::make_unique<Region>(std::max<size_t>({size_ + n, size_ * 2, 4096}));
        if (size_ > 0) std::memcpy(bigger->data(), region_->data(), size_);
        region_ = std::move(bigger);
    }
    std::memcpy(region_->data() + size_, p, n);
    size_ += n;
}

}  // namespace questions::lines
