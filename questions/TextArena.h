#pragma once
// Memory for the line list's bytes: uninitialized regions, huge pages for big ones, and an
// append-only byte buffer built on them.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace questions::lines {

constexpr size_t kHugePage = size_t{2} << 20;

// A buffer left uninitialized. Faulting a big buffer in 4 KiB at a time can cost more than
// reading the file into it (ten times as much on a virtual machine we measured), so buffers
// of 2 MiB and more get a mapping of their own, aligned and advised for huge pages where the
// kernel offers them.
class Region {
public:
    explicit Region(size_t size);
    ~Region();
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;

    char* data() const { return data_; }
    size_t size() const { return size_; }

private:
    char* data_ = nullptr;
    size_t size_;
    void* map_ = nullptr;
    size_t mapLength_ = 0;
};

// Bytes appended and never moved by their users (they are found by offset), in a Region
// that doubles when full.
class GrowingBuffer {
public:
    GrowingBuffer() = default;
    GrowingBuffer(const GrowingBuffer& other) { Append(other.data(), other.size_); }
    GrowingBuffer& operator=(const GrowingBuffer&) = delete;
    GrowingBuffer(GrowingBuffer&&) = default;
    GrowingBuffer& operator=(GrowingBuffer&&) = default;

    const char* data() const { return region_ ? region_->data() : nullptr; }
    uint64_t size() const { return size_; }
    void Append(const char* p, size_t n);

private:
    std::unique_ptr<Region> region_;
    uint64_t size_ = 0;
};

}  // namespace questions::lines
