#pragma once
// The line list's references, in order: gap blocks of a few hundred references each, with a
// Fenwick tree over their line counts to find line i. Lines as they were loaded need no
// references until they change: they stay runs of the loaded text.
#include <bit>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "questions/BlockPool.h"
#include "questions/LineRef.h"
#include "questions/ReadHint.h"

namespace questions::lines {

// Lines of the loaded text, a few hundred after one another in each run. A reference costs
// 8 bytes a line, more than a short line's own bytes, and most lines of a big bank are never
// changed; so a loaded line is found from its run instead. A run keeps where it starts and
// where every sixteenth line begins, and a line is found by walking the text from there: a
// few hundred bytes at most, and none when the line before it was the last one read.
struct LoadedRuns {
    struct Run {
        uint64_t base;       // just past the break of the line before the run (0 for the first)
        uint32_t firstMark;  // the run's first entry in marks
        uint32_t n;          // lines in the run
        bool crLfOnly;       // every break among its lines is a CR LF
    };
    std::vector<Run> runs;
    // For line 16k of a run (k >= 1): where the break that ends line 16k-1 lies, counted from
    // the run's base. A run ends early rather than span more than 4 GiB.
    std::vector<uint32_t> marks;
};

constexpr uint32_t kMarkEvery = 16;

// A place in the order of lines: a block of references, a run of loaded lines (no block, n
// lines, gap the run's number) or a free place (no block, no lines).
//
// A block is a gap buffer: lines 0..gap-1 at the front, the unused room after them, the rest
// at the back. A record's lines are deleted (or inserted) one after another at the same
// place, so after the first of them the others cost no shifting at all.
struct Slot {
    Block* block;
    uint32_t n;    // lines in the place; kept here so that a pass over the counts stays in cache
    uint32_t gap;  // where the unused room starts; in a run, its number
};

inline bool isRun(const Slot& s) { return !s.block && s.n != 0; }
inline bool isFree(const Slot& s) { return !s.block && s.n == 0; }
inline uint32_t roomOf(const Slot& s) { return kBlockCapacity - s.n; }

inline Ref& lineIn(const Slot& s, uint32_t j) { return s.block->refs[j < s.gap ? j : j + roomOf(s)]; }

// Moves the unused room of the block to just before line `pos`.
void moveGap(Slot& s, uint32_t pos);

// Lines go in and out of one block, shifting at most a block's references. A block that
// empties leaves its place free (a place of no lines), so that the places after it keep
// their numbers and the tree needs only its usual update; a full block that is split takes
// the free place after it when there is one. Blocks are packed again, all in one pass, once
// they hold three times the room their lines need. A run becomes a block, in its place, at
// its first change.
class GapBlocks {
public:
    GapBlocks() = default;
    GapBlocks(const GapBlocks&) = delete;
    GapBlocks& operator=(const GapBlocks&) = delete;
    GapBlocks(GapBlocks&&) = default;
    GapBlocks& operator=(GapBlocks&&) = default;

    // The lines of the runs, of the first `size` bytes of `text` (which must outlive them).
    static GapBlocks FromRuns(std::shared_ptr<const LoadedRuns> runs, const char* text, uint64_t size);
    // The same lines, in fresh blocks filled as when loading; runs stay runs of the same text.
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
    // Line j of place s, which holds lines.
    Ref LineAt(const Slot& s, uint32_t j) const { return s.block ? lineIn(s, j) : runLine(s, j); }
    Ref& At(int i) {
        const auto [b, j] = Locate(i);
        return lineIn(own(b), j);
    }

    void Append(Ref r);
    void Insert(int i, Ref r);  // 0 <= i <= Count
    void Erase(int i);          // 0 <= i < Count

    // Calls f(ref) for every line in order.
    template <class F>
    void ForEach(F&& f) const {
        ForEachSpanOrLine([&](uint64_t, uint64_t) {}, f, false);
    }

    // Calls f(ref) for every line in order, except that a run whose lines all end in CR LF is
    // handed whole to span(begin, end) when `spans` is set: bytes [begin, end) of the text are
    // then its lines with their breaks.
    template <class Span, class F>
    void ForEachSpanOrLine(Span&& span, F&& f, bool spans = true) const {
        for (const Slot& s : slots_) {
            if (s.block) {
                for (uint32_t k = 0; k < s.n; ++k) f(lineIn(s, k));
                continue;
            }
            if (s.n == 0) continue;
            uint64_t begin, end;
            if (spans && runSpan(s, begin, end)) {
                span(begin, end);
                continue;
            }
            walkRun(s, f);
        }
    }

    // Appends references block after block, each block filled to the loading fill.
    class Filler {
    public:
        explicit Filler(GapBlocks& to) : to_(to) {}
        void Append(const Ref* refs, uint32_t n);  // std::length_error past the int range
        void AppendRun(const Slot& run);           // a run of the list's own text, as it is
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
    // Place b, made a block if it was a run.
    Slot& own(int b);

    // Where the first line of a run starts.
    uint64_t runStart(const LoadedRuns::Run& run) const;
    Ref runLine(const Slot& s, uint32_t j) const;
    // Calls f(ref) for each line of run s.
    template <class F>
    void walkRun(const Slot& s, F&& f) const;
    // The run's lines with their breaks, when that is a stretch of the text as it stands.
    bool runSpan(const Slot& s, uint64_t& begin, uint64_t& end) const;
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
    std::vector<Slot> slots_;   // blocks and runs in order, and free places
    size_t blocks_ = 0;         // places that hold lines (a block or a run)
    std::vector<int> tree_{0};  // Fenwick tree over the places' line counts, indexed from 1
    int count_ = 0;

    // The block last found (-1: none), and the number of its first line. A question reads
    // and moves the lines of one record, so most lookups land in the block of the one before.
    ReadHint lastFound_{packPair(-1, 0)};

    // Where the line after the run line last read starts: run number (23 bits), line in
    // the run (9 bits), offset from the run's base (32 bits). Lines are often read one after
    // another, and the next is then found without walking from a mark.
    static constexpr uint64_t kNoCursor = ~uint64_t{0};
    ReadHint runCursor_{kNoCursor};

    // The loaded text that the runs are lines of.
    std::shared_ptr<const LoadedRuns> runs_;
    const char* text_ = nullptr;
    uint64_t textSize_ = 0;
};

// Where the line that starts at `from` ends: at its CR or LF, or at the end of the text.
uint64_t lineEnd(const char* text, uint64_t size, uint64_t from);

// References to the n lines (1 <= n <= kLoadFill) of the text that start at `at`, in `out`.
void loadedLines(const char* text, uint64_t size, uint64_t at, uint32_t n, Ref* out);

// Where the line after the break at `at` starts: past the LF of a CR LF as well.
inline uint64_t startAfter(const char* text, uint64_t size, uint64_t at) {
    return at + 1 + (text[at] == '\r' && at + 1 < size && text[at + 1] == '\n' ? 1 : 0);
}

template <class F>
void GapBlocks::walkRun(const Slot& s, F&& f) const {
    Ref refs[kLoadFill];
    loadedLines(text_, textSize_, runStart(runs_->runs[s.gap]), s.n, refs);
    for (uint32_t k = 0; k < s.n; ++k) f(refs[k]);
}

}  // namespace questions::lines
