#pragma once
// Fixed-size blocks of line references, handed out from chunks and reused when freed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "questions/LineRef.h"
#include "questions/TextArena.h"

namespace questions::lines {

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

    void PreferHugeChunks();
    Block* Take();
    void Give(Block* b) { free_.push_back(b); }

private:
    std::vector<std::unique_ptr<Region>> chunks_;
    std::vector<Block*> free_;
    Block* bump_ = nullptr;
    size_t left_ = 0;
    size_t nextChunk_ = 1;
};

}  // namespace questions::lines
