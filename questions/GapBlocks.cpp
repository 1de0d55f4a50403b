#include "questions/GapBlocks.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstring>
#include <limits>
#include <stdexcept>
#include <tuple>

#include "questions/BreakMasks.h"

namespace questions::lines {

uint64_t lineEnd(const char* text, uint64_t size, uint64_t from) {
    uint64_t p = from;
#if defined(__SSE2__)
    const __m128i crs = _mm_set1_epi8('\r');
    const __m128i lfs = _mm_set1_epi8('\n');
    for (; p + 16 <= size; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + p));
        const int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, crs), _mm_cmpeq_epi8(v, lfs)));
        if (m != 0) return p + static_cast<uint64_t>(std::countr_zero(static_cast<unsigned>(m)));
    }
#endif
    while (p < size && text[p] != '\r' && text[p] != '\n') ++p;
    return p;
}

void moveGap(Slot& s, uint32_t pos) {
    Ref* r = s.block->refs;
    const uint32_t room = roomOf(s);
    if (room != 0) {
        if (pos < s.gap) std::memmove(r + pos + room, r + pos, (s.gap - pos) * sizeof(Ref));
        else if (pos > s.gap) std::memmove(r + s.gap, r + s.gap + room, (pos - s.gap) * sizeof(Ref));
    }
    s.gap = pos;
}

void loadedLines(const char* text, uint64_t size, uint64_t at, uint32_t n, Ref* out) {
    uint32_t k = 0;
    uint64_t q = at;
#if defined(__SSE2__)
    // Sixty-four bytes at a time while they last, as the loader finds the breaks.
    uint64_t crBefore = 0;  // the window before ended in a CR
    for (; q + 64 <= size; q += 64) {
        uint64_t cr, lf;
        bool nul;  // none before the end of a loaded text
        masksOf(text + q, cr, lf, nul);
        for (uint64_t breaks = breaksOf(cr, lf, crBefore); breaks != 0; breaks &= breaks - 1) {
            const uint64_t p = q + static_cast<uint64_t>(std::countr_zero(breaks));
            out[k] = makeRef(false, at, p - at);
            if (++k == n) return;
            at = startAfter(text, size, p);
        }
        crBefore = cr >> 63;
    }
#endif
    // The rest line by line (the line at `at` may have begun in the windows).
    for (;;) {
        const uint64_t end = lineEnd(text, size, at);
        out[k] = makeRef(false, at, end - at);
        if (++k == n) return;
        at = startAfter(text, size, end);
    }
}

// ---- Filling ---------------------------------------------------------------------------------

void GapBlocks::Filler::Append(const Ref* refs, uint32_t n) {
    count_ += n;
    if (count_ > static_cast<uint64_t>(std::numeric_limits<int>::max())) throw std::length_error("line list");
    while (n > 0) {
        if (!cur_ || fill_ == kLoadFill) {
            close();
            cur_ = to_.pool_.Take();
        }
        const uint32_t k = std::min(n, kLoadFill - fill_);
        std::memcpy(cur_->refs + fill_, refs, k * sizeof(Ref));
        fill_ += k;
        refs += k;
        n -= k;
    }
}

void GapBlocks::Filler::AppendRun(const Slot& run) {
    close();
    count_ += run.n;
    if (count_ > static_cast<uint64_t>(std::numeric_limits<int>::max())) throw std::length_error("line list");
    to_.slots_.push_back(run);
    ++to_.blocks_;
}

void GapBlocks::Filler::Finish() {
    close();
    to_.count_ = static_cast<int>(count_);
    to_.rebuildTree();
}

void GapBlocks::Filler::close() {
    if (cur_) {
        to_.slots_.push_back({cur_, fill_, fill_});
        ++to_.blocks_;
    }
    cur_ = nullptr;
    fill_ = 0;
}

GapBlocks GapBlocks::FromRuns(std::shared_ptr<const LoadedRuns> runs, const char* text, uint64_t size) {
    GapBlocks to;
    if (size >= kHugePage) to.PreferHugeChunks();
    to.text_ = text;
    to.textSize_ = size;
    Filler out(to);
    for (size_t r = 0; r < runs->runs.size(); ++r)
        out.AppendRun(Slot{nullptr, runs->runs[r].n, static_cast<uint32_t>(r)});
    out.Finish();
    to.runs_ = std::move(runs);
    return to;
}

GapBlocks GapBlocks::FilledFrom(const GapBlocks& from) {
    GapBlocks to;
    if (from.count_ >= static_cast<int>(kBlockCapacity * kBlocksPerHugePage / 4)) to.PreferHugeChunks();
    to.runs_ = from.runs_;
    to.text_ = from.text_;
    to.textSize_ = from.textSize_;
    Filler out(to);
    for (const Slot& s : from.slots_) {
        if (isRun(s)) out.AppendRun(s);
        else
            for (uint32_t k = 0; k < s.n; ++k) out.Append(&lineIn(s, k), 1);
    }
    out.Finish();
    return to;
}

// ---- Runs of loaded lines --------------------------------------------------------------------

uint64_t GapBlocks::runStart(const LoadedRuns::Run& run) const {
    return run.base == 0 ? 0 : startAfter(text_, textSize_, run.base - 1);
}

Ref GapBlocks::runLine(const Slot& s, uint32_t j) const {
    const LoadedRuns::Run& run = runs_->runs[s.gap];
    const uint32_t k = j / kMarkEvery;
    uint32_t line;
    uint64_t at;
    const uint64_t cursor = runCursor_.Load();
    const auto next = static_cast<uint32_t>((cursor >> 32) & 0x1FF);
    if (cursor != kNoCursor && (cursor >> 41) == s.gap && next <= j && next > k * kMarkEvery) {
        line = next;
        at = run.base + (cursor & 0xFFFFFFFF);
    } else {
        line = k * kMarkEvery;
        at = k == 0 ? runStart(run)
                    : startAfter(text_, textSize_, run.base + runs_->marks[run.firstMark + k - 1]);
    }
    for (; line < j; ++line) at = startAfter(text_, textSize_, lineEnd(text_, textSize_, at));
    const uint64_t end = lineEnd(text_, textSize_, at);
    if (j + 1 < s.n) {
        const uint64_t after = startAfter(text_, textSize_, end);
        __builtin_prefetch(text_ + after + 128);  // lines are often read in order
        if (after - run.base <= 0xFFFFFFFF)
            runCursor_.Store(uint64_t{s.gap} << 41 | uint64_t{j + 1} << 32 | (after - run.base));
    }
    return makeRef(false, at, end - at);
}

bool GapBlocks::runSpan(const Slot& s, uint64_t& begin, uint64_t& end) const {
    const size_t r = s.gap;
    begin = runStart(runs_->runs[r]);
    end = r + 1 < runs_->runs.size() ? runStart(runs_->runs[r + 1]) : textSize_;
    // The last line of the last run may end in no break at all (or in a CR that the loader
    // looked at no further); CR LF ends the span then.
    return runs_->runs[r].crLfOnly && end - begin >= 2 && text_[end - 1] == '\n';
}

Slot& GapBlocks::own(int b) {
    Slot& s = slot(b);
    if (!isRun(s)) return s;
    Block* block = pool_.Take();
    loadedLines(text_, textSize_, runStart(runs_->runs[s.gap]), s.n, block->refs);
    s.block = block;
    s.gap = s.n;
    return s;
}

// ---- Finding a line --------------------------------------------------------------------------

std::pair<int, uint32_t> GapBlocks::search(int i) const {
    const int nb = static_cast<int>(slots_.size());
    int pos = 0;
    int rest = i;
    for (int step = static_cast<int>(std::bit_floor(slots_.size())); step > 0; step >>= 1) {
        if (pos + step <= nb && tree_[static_cast<size_t>(pos + step)] <= rest) {
            pos += step;
            rest -= tree_[static_cast<size_t>(pos)];
        }
    }
    lastFound_.Store(packPair(pos, i - rest));
    return {pos, static_cast<uint32_t>(rest)};
}

// ---- The Fenwick tree ------------------------------------------------------------------------

void GapBlocks::rebuildTree() {
    const size_t nb = slots_.size();
    tree_.assign(nb + 1, 0);
    for (size_t k = 1; k <= nb; ++k) {
        tree_[k] += static_cast<int>(slots_[k - 1].n);
        const size_t up = k + (k & (~k + 1));
        if (up <= nb) tree_[up] += tree_[k];
    }
}

// Block b gained or lost lines.
void GapBlocks::treeAdd(int b, int delta) {
    const int nb = static_cast<int>(slots_.size());
    for (int k = b + 1; k <= nb; k += k & -k) tree_[static_cast<size_t>(k)] += delta;
    const uint64_t f = lastFound_.Load();
    if (b < firstOf(f)) lastFound_.Store(packPair(firstOf(f), secondOf(f) + delta));
}

int GapBlocks::treePrefix(int k) const {  // lines in blocks 0..k-1
    int s = 0;
    for (; k > 0; k -= k & -k) s += tree_[static_cast<size_t>(k)];
    return s;
}

// ---- Changing the blocks ---------------------------------------------------------------------

// Blocks were added or removed in the middle: numbers changed, the tree is rebuilt.
void GapBlocks::renumbered() {
    rebuildTree();
    lastFound_.Store(packPair(-1, 0));
}

void GapBlocks::pushPlace(Block* block) {
    slots_.push_back({block, 0, 0});
    const int k = places();
    // The new node covers places k-lowbit(k)+1 .. k; place k itself is still empty.
    tree_.push_back(treePrefix(k - 1) - treePrefix(k - (k & -k)));
    ++blocks_;
}

// Free places at the end are dropped: the tree's nodes before them do not change.
void GapBlocks::dropFreeTail() {
    while (!slots_.empty() && isFree(slots_.back())) {
        slots_.pop_back();
        tree_.pop_back();
    }
    if (firstOf(lastFound_.Load()) >= places()) lastFound_.Store(packPair(-1, 0));
}

void GapBlocks::Append(Ref r) {
    if (slots_.empty() || slots_.back().n == kBlockCapacity || !slots_.back().block) pushPlace(pool_.Take());
    Slot& s = slots_.back();
    moveGap(s, s.n);
    s.block->refs[s.gap++] = r;
    ++s.n;
    treeAdd(places() - 1, 1);
    ++count_;
}

void GapBlocks::Insert(int i, Ref r) {
    if (i == count_) {
        Append(r);
        return;
    }
    auto [b, j] = Locate(i);
    if (own(b).n == kBlockCapacity) {
        split(b);
        std::tie(b, j) = Locate(i);
    }
    Slot& s = slot(b);
    moveGap(s, j);
    s.block->refs[s.gap++] = r;
    ++s.n;
    treeAdd(b, 1);
    ++count_;
}

// Moves the upper half of full block b into a new block just after it. A full block has no
// room, so its lines lie in order.
void GapBlocks::split(int b) {
    const uint32_t half = kBlockCapacity / 2;
    const Slot upper{pool_.Take(), kBlockCapacity - half, kBlockCapacity - half};
    Slot& full = slot(b);
    std::memcpy(upper.block->refs, full.block->refs + half, upper.n * sizeof(Ref));
    full.n = half;
    full.gap = half;
    ++blocks_;
    if (b + 1 < places() && isFree(slot(b + 1))) {
        slot(b + 1) = upper;
        treeAdd(b, -static_cast<int>(upper.n));
        treeAdd(b + 1, static_cast<int>(upper.n));
    } else {
        slots_.insert(slots_.begin() + b + 1, upper);
        renumbered();
    }
}

void GapBlocks::Erase(int i) {
    const auto [b, j] = Locate(i);
    Slot& s = own(b);
    moveGap(s, j);
    --s.n;  // line j, just after the room, becomes part of it
    treeAdd(b, -1);
    --count_;
    if (s.n == 0) {
        pool_.Give(s.block);
        s = Slot{nullptr, 0, 0};
        --blocks_;
        dropFreeTail();
    }
    if (blocks_ * kBlockCapacity > 3 * static_cast<uint64_t>(count_) + 16 * kBlockCapacity) pack();
}

// Drops the free places and moves the lines of each block less than half full into the block
// before it when they all fit there. Afterwards two neighbours together always hold more than
// a block's worth unless the first is at least half full or a run, so blocks are more than
// half full on average. Runs stay as they are: they are nearly full.
void GapBlocks::pack() {
    std::vector<Slot> packed;
    packed.reserve(blocks_);
    for (Slot& s : slots_) {
        if (isFree(s)) continue;
        if (s.block && s.n < kBlockCapacity / 2 && !packed.empty() && packed.back().block &&
            packed.back().n + s.n <= kBlockCapacity) {
            Slot& into = packed.back();
            moveGap(into, into.n);
            moveGap(s, s.n);
            std::memcpy(into.block->refs + into.n, s.block->refs, s.n * sizeof(Ref));
            into.n += s.n;
            into.gap = into.n;
            pool_.Give(s.block);
            continue;
        }
        packed.push_back(s);
    }
    slots_ = std::move(packed);
    blocks_ = slots_.size();
    renumbered();
}

}  // namespace questions::lines
