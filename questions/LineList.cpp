#include "questions/LineList.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "questions/Errors.h"
#include "questions/SafeFile.h"

namespace questions {

namespace {

// ---- Line references ---------------------------------------------------------------------
//
// A line is 8 bytes: where its bytes start (40 bits), how many there are (23 bits) and which
// buffer holds them (top bit): the text as loaded, or the bytes of lines the program gave
// since. Both buffers only ever grow, so a reference stays good for as long as its buffer
// lives and may be shared by several lines (moving a line copies its reference only).
// A line of 8 MiB or more keeps its length elsewhere: in the loaded text it ends at the next
// CR or LF or at the end of the text, in the other buffer 8 bytes before its first byte.

using Ref = uint64_t;

constexpr int kLengthShift = 40;
constexpr uint64_t kMaxOffset = (uint64_t{1} << kLengthShift) - 1;
constexpr uint64_t kLongLength = (uint64_t{1} << 23) - 1;
constexpr uint64_t kGivenBit = uint64_t{1} << 63;

Ref makeRef(bool given, uint64_t offset, uint64_t length) {
    return (given ? kGivenBit : 0) | (std::min(length, kLongLength) << kLengthShift) | offset;
}
bool isGiven(Ref r) { return (r & kGivenBit) != 0; }
uint64_t offsetOf(Ref r) { return r & kMaxOffset; }
uint64_t lengthField(Ref r) { return (r >> kLengthShift) & kLongLength; }

// ---- Memory ------------------------------------------------------------------------------

constexpr size_t kHugePage = size_t{2} << 20;

// A buffer left uninitialized. Faulting a big buffer in 4 KiB at a time can cost more than
// reading the file into it (ten times as much on a virtual machine we measured), so buffers
// of 2 MiB and more get a mapping of their own, aligned and advised for huge pages where the
// kernel offers them.
class Region {
public:
    explicit Region(size_t size) : size_(size) {
        if (size == 0) return;
#if defined(MAP_ANONYMOUS)
        if (size >= kHugePage) {
            const size_t rounded = (size + kHugePage - 1) & ~(kHugePage - 1);
            const size_t length = rounded + kHugePage;
            void* m = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (m == MAP_FAILED) throw std::bad_alloc();
            map_ = m;
            mapLength_ = length;
            const auto start = (reinterpret_cast<uintptr_t>(m) + kHugePage - 1) & ~uintptr_t{kHugePage - 1};
            data_ = reinterpret_cast<char*>(start);
#if defined(MADV_HUGEPAGE)
            ::madvise(data_, rounded, MADV_HUGEPAGE);
#endif
            return;
        }
#endif
        data_ = new char[size];
    }
    ~Region() {
        if (map_)
            ::munmap(map_, mapLength_);
        else
            delete[] data_;
    }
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
    void Append(const char* p, size_t n) {
        if (n == 0) return;
        if (!region_ || region_->size() - size_ < n) {
            auto bigger = std::make_unique<Region>(std::max<size_t>({size_ + n, size_ * 2, 4096}));
            if (size_ > 0) std::memcpy(bigger->data(), region_->data(), size_);
            region_ = std::move(bigger);
        }
        std::memcpy(region_->data() + size_, p, n);
        size_ += n;
    }

private:
    std::unique_ptr<Region> region_;
    uint64_t size_ = 0;
};

// ---- Blocks ------------------------------------------------------------------------------

constexpr size_t kBlockBytes = 4096;

struct Block {
    Ref refs[kBlockBytes / sizeof(Ref)];
};

constexpr uint32_t kBlockCapacity = kBlockBytes / sizeof(Ref);
// A loaded block leaves room for a few records to be added anywhere without a split.
constexpr uint32_t kLoadFill = kBlockCapacity - kBlockCapacity / 16;
constexpr size_t kBlocksPerHugePage = kHugePage / sizeof(Block);

// Blocks are carved out of chunks that double in size up to a huge page; freed blocks are
// reused. A small list costs one block; a big bank gets its blocks in huge pages.
class BlockPool {
public:
    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    BlockPool(BlockPool&&) = default;
    BlockPool& operator=(BlockPool&&) = default;

    void PreferHugeChunks() { nextChunk_ = std::max(nextChunk_, kBlocksPerHugePage); }

    Block* Take() {
        if (!free_.empty()) {
            Block* b = free_.back();
            free_.pop_back();
            return b;
        }
        if (left_ == 0) {
            chunks_.push_back(std::make_unique<Region>(nextChunk_ * sizeof(Block)));
            bump_ = reinterpret_cast<Block*>(chunks_.back()->data());
            left_ = nextChunk_;
            nextChunk_ = std::min(nextChunk_ * 2, std::max(nextChunk_, kBlocksPerHugePage));
        }
        --left_;
        return ::new (static_cast<void*>(bump_++)) Block;
    }
    void Give(Block* b) { free_.push_back(b); }

private:
    std::vector<std::unique_ptr<Region>> chunks_;
    std::vector<Block*> free_;
    Block* bump_ = nullptr;
    size_t left_ = 0;
    size_t nextChunk_ = 1;
};

// ---- Files -------------------------------------------------------------------------------

// Reads up to n bytes; -1 on error, 0 at the end of the file.
ssize_t readSome(int fd, char* p, size_t n) {
    for (;;) {
        const ssize_t r = ::read(fd, p, n);
        if (r < 0 && errno == EINTR) continue;
        return r;
    }
}

// Collects output pieces into large writes; pieces that are large already go out directly
// from where they are.
class Writer {
public:
    explicit Writer(SafeFileWriter& file) : file_(file), buf_(new char[kSize]) {}
    void Put(const char* p, size_t n) {
        if (n == 0) return;  // an empty line added by the program has no text behind it
        if (n > kSize - used_) Flush();
        if (n >= kDirect) {
            file_.Write(std::string_view(p, n));
            return;
        }
        std::memcpy(buf_.get() + used_, p, n);
        used_ += n;
    }
    void Flush() {
        if (used_ > 0) file_.Write(std::string_view(buf_.get(), used_));
        used_ = 0;
    }

private:
    static constexpr size_t kSize = size_t{1} << 20;
    static constexpr size_t kDirect = kSize / 4;
    SafeFileWriter& file_;
    std::unique_ptr<char[]> buf_;
    size_t used_ = 0;
};

// ---- Content ----------------------------------------------------------------------------

// A block is a gap buffer: lines 0..gap-1 at the front, the unused room after them, the rest
// at the back. A record's lines are deleted (or inserted) one after another at the same
// place, so after the first of them the others cost no shifting at all.
struct Slot {
    Block* block;
    uint32_t n;    // lines in the block; kept here so that a pass over the counts stays in cache
    uint32_t gap;  // where the unused room starts
};

uint32_t roomOf(const Slot& s) { return kBlockCapacity - s.n; }

Ref& lineIn(const Slot& s, uint32_t j) { return s.block->refs[j < s.gap ? j : j + roomOf(s)]; }

// Moves the unused room of the block to just before line `pos`.
void moveGap(Slot& s, uint32_t pos) {
    Ref* r = s.block->refs;
    const uint32_t room = roomOf(s);
    if (room != 0) {
        if (pos < s.gap)
            std::memmove(r + pos + room, r + pos, (s.gap - pos) * sizeof(Ref));
        else if (pos > s.gap)
            std::memmove(r + s.gap, r + s.gap + room, (pos - s.gap) * sizeof(Ref));
    }
    s.gap = pos;
}

// What the lines are: the two byte buffers and the blocks of references.
struct Content {
    std::shared_ptr<const Region> text;  // the loaded text; shared by copies of the list
    uint64_t textSize = 0;               // up to the NUL that ended it
    GrowingBuffer given;                 // bytes of lines given by Put, Insert and Add
    BlockPool pool;
    std::vector<Slot> slots;   // blocks in order, and free places (no block, no lines)
    size_t blocks = 0;         // places that hold a block
    std::vector<int> tree{0};  // Fenwick tree over the places' line counts, indexed from 1
    int count = 0;
};

void rebuildTree(Content& c) {
    const size_t nb = c.slots.size();
    c.tree.assign(nb + 1, 0);
    for (size_t k = 1; k <= nb; ++k) {
        c.tree[k] += static_cast<int>(c.slots[k - 1].n);
        const size_t up = k + (k & (~k + 1));
        if (up <= nb) c.tree[up] += c.tree[k];
    }
}

std::string_view viewIn(const Content& c, Ref r) {
    const uint64_t off = offsetOf(r);
    uint64_t len = lengthField(r);
    if (!isGiven(r)) {
        const char* p = c.text->data() + off;
        if (len == kLongLength) {
            // A loaded line holds no CR, LF or NUL: it runs to the next break.
            const size_t room = static_cast<size_t>(c.textSize - off);
            const void* cr = std::memchr(p, '\r', room);
            const void* lf = std::memchr(p, '\n', room);
            const char* end = p + room;
            if (cr) end = std::min(end, static_cast<const char*>(cr));
            if (lf) end = std::min(end, static_cast<const char*>(lf));
            len = static_cast<uint64_t>(end - p);
        }
        return {p, static_cast<size_t>(len)};
    }
    const char* p = c.given.data() + off;
    if (len == kLongLength) std::memcpy(&len, p - sizeof len, sizeof len);
    return {p, static_cast<size_t>(len)};
}

// Appends references block after block, each block filled to the loading fill.
class Builder {
public:
    explicit Builder(Content& c) : c_(c) {}
    void Append(const Ref* refs, uint32_t n) {
        count_ += n;
        if (count_ > static_cast<uint64_t>(std::numeric_limits<int>::max())) throw std::length_error("line list");
        while (n > 0) {
            if (!cur_ || fill_ == kLoadFill) {
                close();
                cur_ = c_.pool.Take();
            }
            const uint32_t k = std::min(n, kLoadFill - fill_);
            std::memcpy(cur_->refs + fill_, refs, k * sizeof(Ref));
            fill_ += k;
            refs += k;
            n -= k;
        }
    }
    void Finish() {
        close();
        c_.count = static_cast<int>(count_);
        rebuildTree(c_);
    }

private:
    void close() {
        if (cur_) {
            c_.slots.push_back({cur_, fill_, fill_});
            ++c_.blocks;
        }
        cur_ = nullptr;
        fill_ = 0;
    }
    Content& c_;
    Block* cur_ = nullptr;
    uint32_t fill_ = 0;
    uint64_t count_ = 0;
};

// Splits text into lines as it arrives: a line ends at CR, LF or CR LF, a NUL ends the text.
class Splitter {
public:
    explicit Splitter(Builder& out) : out_(out) {}

    // Scans bytes [from, to) of the text at `base`, which holds at least `to` bytes.
    void Feed(const char* base, uint64_t from, uint64_t to) {
        // The lines found go to a local batch and the state lives in locals, so that the
        // compiler keeps the hot loop in registers.
        Ref batch[kBatch];
        uint32_t n = 0;
        uint64_t lineStart = lineStart_;
        uint64_t afterCr = afterCr_;
        uint64_t q = from;
#if defined(__SSE2__)
        // Sixty-four bytes at a time: masks of the CRs, LFs and NULs among them. Each line
        // then costs one step, a CR LF inside the window included.
        const __m128i crs = _mm_set1_epi8('\r');
        const __m128i lfs = _mm_set1_epi8('\n');
        const __m128i nuls = _mm_setzero_si128();
        for (; !ended_ && q + 64 <= to; q += 64) {
            uint64_t cr = 0, lf = 0, nul = 0;
            for (int k = 0; k < 4; ++k) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + q + 16 * k));
                cr |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, crs)))) << (16 * k);
                lf |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lfs)))) << (16 * k);
                nul |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, nuls)))) << (16 * k);
            }
            if (n > kBatch - 64) {
                out_.Append(batch, n);
                n = 0;
            }
            if (nul != 0) {  // rare: the text ends in this window
                State st{lineStart, afterCr};
                for (uint64_t m = cr | lf | nul; m != 0 && !ended_; m &= m - 1) {
                    const uint64_t at = q + static_cast<uint64_t>(std::countr_zero(m));
                    n += Break(st, at, base[at], batch + n);
                }
                lineStart = st.lineStart;
                afterCr = st.afterCr;
                continue;
            }
            const uint64_t pairs = cr & (lf >> 1);  // a CR whose LF follows in this window
            uint64_t breaks = cr | (lf & ~(pairs << 1));
            if ((lf & 1) != 0 && afterCr == q) {  // the LF of a CR that ended the last window
                breaks &= ~uint64_t{1};
                lineStart = q + 1;
            }
            while (breaks != 0) {
                const int p = std::countr_zero(breaks);
                breaks &= breaks - 1;
                const uint64_t at = q + static_cast<uint64_t>(p);
                batch[n++] = makeRef(false, lineStart, at - lineStart);
                lineStart = at + 1 + ((pairs >> p) & 1);
            }
            if ((cr >> 63) != 0) afterCr = q + 64;
        }
#endif
        State st{lineStart, afterCr};
        for (; !ended_ && q < to; ++q) {
            const char ch = base[q];
            if (ch != '\r' && ch != '\n' && ch != '\0') continue;
            if (n == kBatch) {
                out_.Append(batch, n);
                n = 0;
            }
            n += Break(st, q, ch, batch + n);
        }
        out_.Append(batch, n);
        lineStart_ = st.lineStart;
        afterCr_ = st.afterCr;
    }

    // The text ends at `size` bytes (or earlier, at a NUL); returns where it ended.
    uint64_t Finish(uint64_t size) {
        if (!ended_) {
            if (lineStart_ < size) {  // a last line without a break
                const Ref last = makeRef(false, lineStart_, size - lineStart_);
                out_.Append(&last, 1);
            }
            textEnd_ = size;
        }
        return textEnd_;
    }

    bool Ended() const { return ended_; }

private:
    static constexpr uint32_t kBatch = 1024;

    struct State {
        uint64_t lineStart;
        uint64_t afterCr;  // just after the last CR: an LF there ends no line
    };

    // One break by the rules, byte by byte; returns the number of lines it wrote (0 or 1).
    uint32_t Break(State& st, uint64_t at, char ch, Ref* out) {
        if (ch == '\n' && at == st.afterCr) {  // the LF of a CR LF
            st.lineStart = at + 1;
            return 0;
        }
        if (ch == '\0') {
            ended_ = true;
            textEnd_ = at;
            if (at == st.lineStart) return 0;
            *out = makeRef(false, st.lineStart, at - st.lineStart);
            return 1;
        }
        *out = makeRef(false, st.lineStart, at - st.lineStart);
        st.lineStart = at + 1;
        if (ch == '\r') st.afterCr = at + 1;
        return 1;
    }

    Builder& out_;
    uint64_t lineStart_ = 0;
    uint64_t afterCr_ = std::numeric_limits<uint64_t>::max();
    uint64_t textEnd_ = 0;
    bool ended_ = false;
};

// New content made of the same lines, blocks filled; the loaded text is shared.
Content copyOf(const Content& from) {
    Content c;
    c.text = from.text;
    c.textSize = from.textSize;
    c.given = GrowingBuffer(from.given);
    if (from.count >= static_cast<int>(kBlockCapacity * kBlocksPerHugePage / 4)) c.pool.PreferHugeChunks();
    Builder out(c);
    for (const Slot& s : from.slots)
        for (uint32_t k = 0; k < s.n; ++k) out.Append(&lineIn(s, k), 1);
    out.Finish();
    return c;
}

}  // namespace

// ---- The list ----------------------------------------------------------------------------

struct LineList::Impl {
    Content c;

    // Get hands out a reference to a string, so lines read are kept here until the next
    // read after a change. The last line read is remembered with its reference, so that
    // Add(Get(i)) and the like share the bytes instead of copying them.
    mutable std::unordered_map<int, std::string> readLines;
    mutable bool readLinesStale = false;
    mutable const std::string* lastRead = nullptr;
    mutable Ref lastReadRef = 0;

    // ---- Finding a line

    // The block last found, and the number of its first line. A question reads and moves
    // the lines of one record, so most lookups land in the block of the one before.
    mutable int fingerBlock = -1;
    mutable int fingerFirst = 0;
    // Lines whose bytes were last asked for ahead of reading (see prefetchAround).
    mutable int prefetchedFrom = 0;
    mutable int prefetchedTo = 0;

    // Block and position within it of line i (0 <= i < count).
    std::pair<int, uint32_t> locate(int i) const {
        if (fingerBlock >= 0 && i >= fingerFirst &&
            i - fingerFirst < static_cast<int>(c.slots[static_cast<size_t>(fingerBlock)].n))
            return {fingerBlock, static_cast<uint32_t>(i - fingerFirst)};
        const int nb = static_cast<int>(c.slots.size());
        int pos = 0;
        int rest = i;
        for (int step = static_cast<int>(std::bit_floor(c.slots.size())); step > 0; step >>= 1) {
            if (pos + step <= nb && c.tree[static_cast<size_t>(pos + step)] <= rest) {
                pos += step;
                rest -= c.tree[static_cast<size_t>(pos)];
            }
        }
        fingerBlock = pos;
        fingerFirst = i - rest;
        return {pos, static_cast<uint32_t>(rest)};
    }

    Ref& refAt(int i) const {
        const auto [b, j] = locate(i);
        return lineIn(c.slots[static_cast<size_t>(b)], j);
    }

    std::string_view view(Ref r) const { return viewIn(c, r); }

    // ---- The Fenwick tree

    // Block b gained or lost lines.
    void treeAdd(int b, int delta) {
        const int nb = static_cast<int>(c.slots.size());
        for (int k = b + 1; k <= nb; k += k & -k) c.tree[static_cast<size_t>(k)] += delta;
        if (b < fingerBlock) fingerFirst += delta;
    }
    int treePrefix(int k) const {  // lines in blocks 0..k-1
        int s = 0;
        for (; k > 0; k -= k & -k) s += c.tree[static_cast<size_t>(k)];
        return s;
    }

    // ---- Changing the blocks
    //
    // Lines go in and out of one block, shifting at most a block's references. A block that
    // empties leaves its place free (a place of no lines), so that the places after it keep
    // their numbers and the tree needs only its usual update; a full block that is split
    // takes the free place after it when there is one. Blocks are packed again, all in one
    // pass, once they hold three times the room their lines need.

    Slot& slot(int b) { return c.slots[static_cast<size_t>(b)]; }
    int places() const { return static_cast<int>(c.slots.size()); }

    // Blocks were added or removed in the middle: numbers changed, the tree is rebuilt.
    void renumbered() {
        rebuildTree(c);
        fingerBlock = -1;
    }

    void pushPlace(Block* block) {
        c.slots.push_back({block, 0, 0});
        const int k = places();
        // The new node covers places k-lowbit(k)+1 .. k; place k itself is still empty.
        c.tree.push_back(treePrefix(k - 1) - treePrefix(k - (k & -k)));
        ++c.blocks;
    }

    // Free places at the end are dropped: the tree's nodes before them do not change.
    void dropFreeTail() {
        while (!c.slots.empty() && !c.slots.back().block) {
            c.slots.pop_back();
            c.tree.pop_back();
        }
        if (fingerBlock >= places()) fingerBlock = -1;
    }

    void append(Ref r) {
        if (c.slots.empty() || c.slots.back().n == kBlockCapacity) pushPlace(c.pool.Take());
        Slot& s = c.slots.back();
        moveGap(s, s.n);
        s.block->refs[s.gap++] = r;
        ++s.n;
        treeAdd(places() - 1, 1);
        ++c.count;
    }

    void insert(int i, Ref r) {
        if (i == c.count) {
            append(r);
            return;
        }
        auto [b, j] = locate(i);
        if (slot(b).n == kBlockCapacity) {
            split(b);
            std::tie(b, j) = locate(i);
        }
        Slot& s = slot(b);
        moveGap(s, j);
        s.block->refs[s.gap++] = r;
        ++s.n;
        treeAdd(b, 1);
        ++c.count;
    }

    // Moves the upper half of full block b into a new block just after it. A full block has
    // no room, so its lines lie in order.
    void split(int b) {
        const uint32_t half = kBlockCapacity / 2;
        const Slot upper{c.pool.Take(), kBlockCapacity - half, kBlockCapacity - half};
        Slot& full = slot(b);
        std::memcpy(upper.block->refs, full.block->refs + half, upper.n * sizeof(Ref));
        full.n = half;
        full.gap = half;
        ++c.blocks;
        if (b + 1 < places() && !slot(b + 1).block) {
            slot(b + 1) = upper;
            treeAdd(b, -static_cast<int>(upper.n));
            treeAdd(b + 1, static_cast<int>(upper.n));
        } else {
            c.slots.insert(c.slots.begin() + b + 1, upper);
            renumbered();
        }
    }

    void erase(int i) {
        const auto [b, j] = locate(i);
        Slot& s = slot(b);
        moveGap(s, j);
        --s.n;  // line j, just after the room, becomes part of it
        treeAdd(b, -1);
        --c.count;
        if (s.n == 0) {
            c.pool.Give(s.block);
            s = Slot{nullptr, 0, 0};
            --c.blocks;
            dropFreeTail();
        }
        if (c.blocks * kBlockCapacity > 3 * static_cast<uint64_t>(c.count) + 16 * kBlockCapacity) pack();
    }

    // Drops the free places and pours each block less than half full into the one before it
    // when all its lines fit there. Afterwards two neighbours together always hold more than
    // a block's worth unless the first is at least half full, so blocks are more than half
    // full on average.
    void pack() {
        std::vector<Slot> packed;
        packed.reserve(c.blocks);
        for (Slot& s : c.slots) {
            if (!s.block) continue;
            if (s.n < kBlockCapacity / 2 && !packed.empty() && packed.back().n + s.n <= kBlockCapacity) {
                Slot& into = packed.back();
                moveGap(into, into.n);
                moveGap(s, s.n);
                std::memcpy(into.block->refs + into.n, s.block->refs, s.n * sizeof(Ref));
                into.n += s.n;
                into.gap = into.n;
                c.pool.Give(s.block);
                continue;
            }
            packed.push_back(s);
        }
        c.slots = std::move(packed);
        c.blocks = c.slots.size();
        renumbered();
    }

    // ---- Lines the program gives

    Ref store(const std::string& s) {
        if (lastRead && (&s == lastRead || std::string_view(s) == std::string_view(*lastRead)))
            return lastReadRef;
        const uint64_t len = s.size();
        if (len >= kLongLength) c.given.Append(reinterpret_cast<const char*>(&len), sizeof len);
        const uint64_t off = c.given.size();
        if (off > kMaxOffset) throw std::length_error("line list");
        c.given.Append(s.data(), s.size());
        return makeRef(true, off, len);
    }

    // Every change ends the life of the lines read before it, at the next read.
    void changed() {
        readLinesStale = true;
        prefetchedTo = prefetchedFrom;
    }

    // The content is replaced: remembered references point into buffers about to go.
    void replace(Content&& fresh) {
        c = std::move(fresh);
        fingerBlock = -1;
        readLinesStale = true;
        prefetchedTo = prefetchedFrom;
        lastRead = nullptr;
    }

    // A question reads the lines of one record one after another, and on a big bank each of
    // them is a cache miss. When a read lands in a new place, the bytes of the lines around
    // it are asked for at once, so that those misses overlap instead of queueing.
    // Line i is line j of block s.
    void prefetchAround(int i, const Slot& s, uint32_t j) const {
        const uint32_t from = j > 0 ? j - 1 : 0;
        const uint32_t to = std::min(s.n, j + 7);
        for (uint32_t k = from; k < to; ++k) {
            const Ref r = lineIn(s, k);
            const char* p = (isGiven(r) ? c.given.data() : c.text->data()) + offsetOf(r);
            __builtin_prefetch(p);
            if (lengthField(r) > 64) __builtin_prefetch(p + 64);
        }
        prefetchedFrom = i - static_cast<int>(j - from);
        prefetchedTo = i + static_cast<int>(to - j);
    }

    const std::string& read(int i) const {
        const auto [b, j] = locate(i);
        const Slot& s = c.slots[static_cast<size_t>(b)];
        const Ref r = lineIn(s, j);
        if (i < prefetchedFrom || i >= prefetchedTo) prefetchAround(i, s, j);
        if (readLinesStale) {
            // Drop a table that once grew large instead of clearing all its buckets each time.
            if (readLines.bucket_count() > 64)
                std::unordered_map<int, std::string>().swap(readLines);
            else
                readLines.clear();
            readLinesStale = false;
        }
        auto [it, added] = readLines.try_emplace(i);
        if (added) it->second.assign(view(r));
        lastRead = &it->second;
        lastReadRef = r;
        return it->second;
    }

    // ---- Whole text

    // Hands the text with CR LF after every line to `put` in pieces. Lines still in their
    // loaded order with CR LF between them go out as one piece straight from the text.
    template <class Put>
    void forEachPiece(Put&& put) const {
        const char* t = c.text ? c.text->data() : nullptr;
        uint64_t runBegin = 0, runEnd = 0;
        bool inRun = false;
        const auto flush = [&] {
            if (inRun) put(t + runBegin, static_cast<size_t>(runEnd - runBegin));
            inRun = false;
        };
        for (const Slot& s : c.slots) {
            for (uint32_t k = 0; k < s.n; ++k) {
                const Ref r = lineIn(s, k);
                if (!isGiven(r) && lengthField(r) != kLongLength) {
                    const uint64_t off = offsetOf(r);
                    const uint64_t end = off + lengthField(r);
                    if (end + 2 <= c.textSize && t[end] == '\r' && t[end + 1] == '\n') {
                        if (!inRun || off != runEnd) {
                            flush();
                            runBegin = off;
                            inRun = true;
                        }
                        runEnd = end + 2;
                        continue;
                    }
                }
                flush();
                const std::string_view v = view(r);
                put(v.data(), v.size());
                put("\r\n", 2);
            }
        }
        flush();
    }
};

// ---- Construction ------------------------------------------------------------------------

LineList::LineList() : impl_(std::make_unique<Impl>()) {}
LineList::~LineList() = default;
LineList::LineList(const LineList& other) : impl_(std::make_unique<Impl>()) {
    impl_->c = copyOf(other.impl_->c);
}
LineList& LineList::operator=(const LineList& other) {
    if (this != &other) impl_->replace(copyOf(other.impl_->c));
    return *this;
}
// A list moved from is left empty and usable.
LineList::LineList(LineList&& other) : impl_(std::exchange(other.impl_, std::make_unique<Impl>())) {}
LineList& LineList::operator=(LineList&& other) {
    if (this != &other) impl_.swap(other.impl_);
    return *this;
}

// ---- Line access -------------------------------------------------------------------------

int LineList::Count() const { return impl_->c.count; }

const std::string& LineList::Get(int i) const {
    if (i < 0 || i >= Count()) throw EListError(i);
    return impl_->read(i);
}

void LineList::Put(int i, const std::string& s) {
    if (i < 0 || i >= Count()) throw EListError(i);
    const Ref r = impl_->store(s);
    impl_->refAt(i) = r;
    impl_->changed();
}

void LineList::Insert(int i, const std::string& s) {
    if (i < 0 || i > Count()) throw EListError(i);
    const Ref r = impl_->store(s);
    impl_->insert(i, r);
    impl_->changed();
}

void LineList::Add(const std::string& s) {
    const Ref r = impl_->store(s);
    impl_->append(r);
    impl_->changed();
}

void LineList::Delete(int i) {
    if (i < 0 || i >= Count()) throw EListError(i);
    impl_->erase(i);
    impl_->changed();
}

void LineList::Clear() { impl_->replace(Content()); }

// ---- Text --------------------------------------------------------------------------------

void LineList::SetText(std::string_view bytes) {
    // A NUL ends the text: nothing after it is kept.
    if (const void* nul = std::memchr(bytes.data(), '\0', bytes.size()))
        bytes = bytes.substr(0, static_cast<size_t>(static_cast<const char*>(nul) - bytes.data()));
    if (bytes.size() > kMaxOffset) throw std::length_error("line list");

    Content c;
    auto text = std::make_shared<Region>(bytes.size());
    if (!bytes.empty()) std::memcpy(text->data(), bytes.data(), bytes.size());
    if (bytes.size() >= kHugePage) c.pool.PreferHugeChunks();
    Builder out(c);
    Splitter split(out);
    split.Feed(text->data(), 0, bytes.size());
    c.textSize = split.Finish(bytes.size());
    out.Finish();
    c.text = std::move(text);
    impl_->replace(std::move(c));
}

std::string LineList::Text() const {
    size_t size = 0;
    impl_->forEachPiece([&](const char*, size_t n) { size += n; });
    std::string out;
    out.reserve(size);
    impl_->forEachPiece([&](const char* p, size_t n) { out.append(p, n); });
    return out;
}

// ---- Files -------------------------------------------------------------------------------

void LineList::LoadFromFile(const FilePath& path) {
    // The message shows the name as the windows show names; only an error needs it.
    const auto cannotOpen = [&] { return EFOpenError(path.Shown()); };
    Fd fd(::open(path.Native().c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) throw cannotOpen();
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode)) throw cannotOpen();
    if (static_cast<uint64_t>(st.st_size) > kMaxOffset) throw cannotOpen();

    // The file is read straight into the buffer its lines will live in, a piece at a time,
    // and each piece is split while it is still in the processor's cache.
    constexpr size_t kPiece = size_t{256} << 10;
    constexpr size_t kSpare = size_t{64} << 10;
    uint64_t capacity = st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : kSpare;
    auto text = std::make_shared<Region>(capacity);
    std::unique_ptr<char[]> spare;
    uint64_t used = 0;

    Content c;
    if (capacity >= kHugePage) c.pool.PreferHugeChunks();
    Builder out(c);
    Splitter split(out);
    try {
        for (;;) {
            if (split.Ended() || used == capacity) {
                // Past a NUL nothing is kept, but the file is still read to its end. A file
                // that holds more than it said (a pipe, a file growing) makes the buffer grow.
                if (!spare) spare.reset(new char[kSpare]);
                const ssize_t n = readSome(fd.get(), spare.get(), kSpare);
                if (n < 0) throw cannotOpen();
                if (n == 0) break;
                if (split.Ended()) continue;
                const uint64_t need = used + static_cast<uint64_t>(n);
                if (need > kMaxOffset) throw cannotOpen();
                auto bigger = std::make_shared<Region>(std::max(need, capacity * 2));
                std::memcpy(bigger->data(), text->data(), used);
                std::memcpy(bigger->data() + used, spare.get(), static_cast<size_t>(n));
                text = std::move(bigger);
                capacity = text->size();
                split.Feed(text->data(), used, need);
                used = need;
                continue;
            }
            const size_t want = static_cast<size_t>(std::min<uint64_t>(kPiece, capacity - used));
            const ssize_t n = readSome(fd.get(), text->data() + used, want);
            if (n < 0) throw cannotOpen();
            if (n == 0) break;
            split.Feed(text->data(), used, used + static_cast<uint64_t>(n));
            used += static_cast<uint64_t>(n);
        }
        c.textSize = split.Finish(used);
        out.Finish();
    } catch (const std::length_error&) {
        throw cannotOpen();  // more lines than a list can count
    }
    c.text = std::move(text);
    impl_->replace(std::move(c));
}

void LineList::SaveToFile(const FilePath& path) const {
    // The new content goes to a file beside the old one and replaces it only when it is
    // complete, so a full disk or a crash never leaves the user without the old file.
    SafeFileWriter file(path);
    Writer out(file);
    impl_->forEachPiece([&](const char* p, size_t n) { out.Put(p, n); });
    out.Flush();
    file.Commit();
}

// ---- Header values -----------------------------------------------------------------------

int32_t DecimalValue(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= 9 && s[i] <= 13))) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // Accumulate the magnitude and stop growing it once it is past the 32-bit range.
    constexpr int64_t kCap = int64_t{1} << 31;
    int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        if (v < kCap) v = v * 10 + (s[i] - '0');
    }
    if (negative) return static_cast<int32_t>(-std::min(v, kCap));
    return static_cast<int32_t>(std::min(v, kCap - 1));
}

std::string DecimalText(int64_t v) { return std::to_string(v); }

}  // namespace questions
