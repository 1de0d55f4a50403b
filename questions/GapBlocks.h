#pragma once
// The line list's references, in order: gap blocks of a few hundred references each, with a
// Fenwick tree over their line counts to find line i.
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "questions/BlockPool.h"
#include "questions/LineRef.h"
#include "questions/ReadHint.h"

namespace questions::lines {

// A block is a gap buffer: lines 0..gap-1 at the front, the unused room after them, the rest
// at the back. A record's lines are deleted (or inserted) one after another at the same
// place, so after the first of them the others cost no shifting at all.
struct Slot {
    Block* block;
    uint32_t n;    // lines in the block; kept here so that a pass over the counts stays in cache
    uint32_t gap;  // where the unused room starts
};

inline uint32_t roomOf(const Slot& s) { return kBlockCapacity - s.n; }

inline Ref& lineIn(const Slot& s, uint32_t j) { return s.block->refs[j < s.gap ? j : j + roomOf(s)]; }

// Moves the unused room of the block to just before line `pos`.
void moveGap(Slot& s, uint32_t pos);

// Lines go in and out of one block, shifting at most a block's references. A block that
// empties leaves its place free (a place of no lines), so that the places after it keep
// their numbers and the tree needs only its usual update; a full block that is split takes
// the free place after it when there is one. Blocks are packed again, all in one pass, once
// they hold three times the room their lines need.
class GapBlocks {
public:
    GapBlocks() = default;
    GapBlocks(const GapBlocks&) = delete;
    GapBlocks& operator=(const GapBlocks&) = delete;
    GapBlocks(GapBlocks&&) = default;
    GapBlocks& operator=(GapBlocks&&) = default;

    // The same references in fresh blocks, filled as when loading.
    static GapBlocks FilledFrom(const GapBlocks& from);

    int Count() const { return count_; }
    void PreferHugeChunks() { pool_.PreferHugeChunks(); }

    // Block and position within it of line i (0 <= i < Count).
    std::pair<int, uint32_t> Locate(int i) const {
        const uint64_t f = lastFound_.Load();
        const int block = firstOf(f);
        const int first = secondOf(f);
        if (block >= 0 && i >= first && i - first < static_cast<int>(slots_[static_cast<size_t>(block)].n))
            return {block, static_cast<uint32_t>(i - first)};
        return search(i);
    }
    const Slot& SlotAt(int b) const { return slots_[static_cast<size_t>(b)]; }
    Ref& At(int i) {
        const auto [b, j] = Locate(i);
        return lineIn(slots_[static_cast<size_t>(b)], j);
    }

    void Append(Ref r);
    void Insert(int i, Ref r);  // 0 <= i <= Count
    void Erase(int i);          // 0 <= i < Count

    // Calls f(ref) for every line in order.
    template <class F>
    void ForEach(F&& f) const {
        for (const Slot& s : slots_)
            for (uint32_t k = 0; k < s.n; ++k) f(lineIn(s, k));
    }

    // Appends references block after block, each block filled to the loading fill.
    class Filler {
    public:
        explicit Filler(GapBlocks& to) : to_(to) {}
        void Append(const Ref* refs, uint32_t n);  // std::length_error past the int range
        void Finish();

    private:
        void close();
        GapBlocks& to_;
        Block* cur_ = nullptr;
        uint32_t fill_ = 0;
        uint64_t count_ = 0;
    };

private:
    std::pair<int, uint32_t> search(int i) const;
    Slot& slot(int b) { return slots_[static_cast<size_t>(b)]; }
    int places() const { return static_cast<int>(slots_.size()); }

    void rebuildTree();
    void treeAdd(int b, int delta);
    int treePrefix(int k) const;
    void renumbered();
    void pushPlace(Block* block);
    void dropFreeTail();
    void split(int b);
    void pack();

    BlockPool pool_;
    std::vector<Slot> slots_;   // blocks in order, and free places (no block, no lines)
    size_t blocks_ = 0;         // places that hold a block
    std::vector<int> tree_{0};  // Fenwick tree over the places' line counts, indexed from 1
    int count_ = 0;

    // The block last found (-1: none), and the number of its first line. A question reads
    // and moves the lines of one record, so most lookups land in the block of the one before.
    ReadHint lastFound_{packPair(-1, 0)};
};

}  // namespace questions::lines
