#pragma once
// A hint that reading keeps inside a const object.
#include <atomic>
#include <cstdint>

namespace questions::lines {

// One 64-bit word read and written whole, without ordering: readers on several threads may
// overwrite each other's hints, but none sees half of one, so a hint is always one that some
// reader left. Users check a hint before they trust it.
class ReadHint {
public:
    explicit ReadHint(uint64_t v = 0) : v_(v) {}
    ReadHint(const ReadHint& other) : v_(other.Load()) {}
    ReadHint& operator=(const ReadHint& other) {
        Store(other.Load());
        return *this;
    }

    uint64_t Load() const { return v_.load(std::memory_order_relaxed); }
    void Store(uint64_t v) const { v_.store(v, std::memory_order_relaxed); }

private:
    mutable std::atomic<uint64_t> v_;
};

// Two ints in one hint.
inline uint64_t packPair(int a, int b) {
    return (uint64_t{static_cast<uint32_t>(a)} << 32) | static_cast<uint32_t>(b);
}
inline int firstOf(uint64_t v) { return static_cast<int>(static_cast<uint32_t>(v >> 32)); }
inline int secondOf(uint64_t v) { return static_cast<int>(static_cast<uint32_t>(v)); }

}  // namespace questions::lines
