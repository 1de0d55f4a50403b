/*
 * Hands out blocks, freed ones first, otherwise the next one of the newest chunk.
 */
#include "questions/BlockPool.h"

#include <algorithm>
#include <new>

namespace questions::lines {

void BlockPool::PreferHugeChunks() { nextChunk_ = std::max(nextChunk_, kBlocksPerHugePage); }

Block* BlockPool::Take() {
    if (!free_.empty()) {
        // Nothing here resets a reused block: it still holds its old refs.
        Block* b = free_.back();
        free_.pop_back();
        return b;
    }
    if (left_ == 0) {
        chunks_.push_back(std::make_unique<Region>(nextChunk_ * sizeof(Block)));
        bump_ = reinterpret_cast<Block*>(chunks_.back()->data());
        left_ = nextChunk_;
        // Chunks hold 1, 2, 4 blocks and so on up to kBlocksPerHugePage.
        nextChunk_ = std::min(nextChunk_ * 2, std::max(nextChunk_, kBlocksPerHugePage));
    }
    --left_;
    return ::new (static_cast<void*>(bump_++)) Block;
}

}  // namespace questions::lines
