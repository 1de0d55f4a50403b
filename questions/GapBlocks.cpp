#include "questions/GapBlocks.h"

#include <cstring>
#include <limits>
#include <stdexcept>
#include <tuple>

namespace questions::lines {

void moveGap(Slot& s, uint32_t pos) {
    Ref* r = s.block->refs;
    const uint32_t room = roomOf(s);
    if (room != 0) {
        if (pos < s.gap) std::memmove(r + pos + room, r + pos, (s.gap - pos) * sizeof(Ref));
        else if (pos > s.gap) std::memmove(r + s.gap, r + s.gap + room, (pos - s.gap) * sizeof(Ref));
    }
    s.gap = pos;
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

GapBlocks GapBlocks::FilledFrom(const GapBlocks& from) {
    GapBlocks to;
    if (from.count_ >= static_cast<int>(kBlockCapacity * kBlocksPerHugePage / 4)) to.PreferHugeChunks();
    Filler out(to);
    from.ForEach([&](const Ref& r) { out.Append(&r, 1); });
    out.Finish();
    return to;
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
    while (!slots_.empty() && !slots_.back().block) {
        slots_.pop_back();
        tree_.pop_back();
    }
    if (firstOf(lastFound_.Load()) >= places()) lastFound_.Store(packPair(-1, 0));
}

void GapBlocks::Append(Ref r) {
    if (slots_.empty() || slots_.back().n == kBlockCapacity) pushPlace(pool_.Take());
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
    if (slot(b).n == kBlockCapacity) {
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
    if (b + 1 < places() && !slot(b + 1).block) {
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
    Slot& s = slot(b);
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
// a block's worth unless the first is at least half full, so blocks are more than half full on
// average.
void GapBlocks::pack() {
    std::vector<Slot> packed;
    packed.reserve(blocks_);
    for (Slot& s : slots_) {
        if (!s.block) continue;
        if (s.n < kBlockCapacity / 2 && !packed.empty() && packed.back().n + s.n <= kBlockCapacity) {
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
