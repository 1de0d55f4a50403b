#pragma once
// Splits text into lines by the loading rules: a line ends at CR, LF or CR LF, a NUL ends
// the text.
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>

#include "questions/GapBlocks.h"
#include "questions/LineContent.h"
#include "questions/LineRef.h"

namespace questions::lines {

// Splits text as it arrives, in pieces, handing the lines found to `out`.
class LineSplitter {
public:
    explicit LineSplitter(GapBlocks::Filler& out) : out_(out) {}

    // Scans bytes [from, to) of the text at `base`, which holds at least `to` bytes.
    void Feed(const char* base, uint64_t from, uint64_t to);

    // The text ends at `size` bytes (or earlier, at a NUL); returns where it ended.
    uint64_t Finish(uint64_t size);

    bool Ended() const { return ended_; }

private:
    static constexpr uint32_t kBatch = 1024;

    struct State {
        uint64_t lineStart;
        uint64_t afterCr;  // just after the last CR: an LF there ends no line
    };

    uint32_t breakAt(State& st, uint64_t at, char ch, Ref* out);

    GapBlocks::Filler& out_;
    uint64_t lineStart_ = 0;
    uint64_t afterCr_ = std::numeric_limits<uint64_t>::max();
    uint64_t textEnd_ = 0;
    bool ended_ = false;
};

// The lines of `bytes` (up to a NUL) in content of their own. std::length_error when the
// text is too big for a list.
LineContent SplitText(std::string_view bytes);

// The lines of the first `size` bytes of `text` (up to a NUL), in content that keeps `text`
// itself as its loaded text instead of a copy of it.
LineContent SplitRegion(std::shared_ptr<Region> text, uint64_t size);

}  // namespace questions::lines
