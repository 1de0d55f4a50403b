#include "questions/LineSplitter.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <bit>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace questions::lines {

void LineSplitter::Feed(const char* base, uint64_t from, uint64_t to) {
    // The lines found go to a local batch and the state lives in locals, so that the
    // compiler keeps the hot loop in registers.
    Ref batch[kBatch];
    uint32_t n = 0;
    uint64_t lineStart = lineStart_;
    uint64_t afterCr = afterCr_;
    uint64_t q = from;
#if defined(__SSE2__)
    // Sixty-four bytes at a time: masks of the CRs, LFs and NULs among them. Each line then
    // costs one step, a CR LF inside the window included.
    const __m128i crs = _mm_set1_epi8('\r');
    const __m128i lfs = _mm_set1_epi8('\n');
    const __m128i nuls = _mm_setzero_si128();
    for (; !ended_ && q + 64 <= to; q += 64) {
        uint64_t cr = 0, lf = 0, nul = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + q + 16 * k));
            cr |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, crs))))
                  << (16 * k);
            lf |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lfs))))
                  << (16 * k);
            nul |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, nuls))))
                   << (16 * k);
        }
        if (n > kBatch - 64) {
            out_.Append(batch, n);
            n = 0;
        }
        if (nul != 0) {  // rare: the text ends in this window
            State st{lineStart, afterCr};
            for (uint64_t m = cr | lf | nul; m != 0 && !ended_; m &= m - 1) {
                const uint64_t at = q + static_cast<uint64_t>(std::countr_zero(m));
                n += breakAt(st, at, base[at], batch + n);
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
        n += breakAt(st, q, ch, batch + n);
    }
    out_.Append(batch, n);
    lineStart_ = st.lineStart;
    afterCr_ = st.afterCr;
}

uint64_t LineSplitter::Finish(uint64_t size) {
    if (!ended_) {
        if (lineStart_ < size) {  // a last line without a break
            const Ref last = makeRef(false, lineStart_, size - lineStart_);
            out_.Append(&last, 1);
        }
        textEnd_ = size;
    }
    return textEnd_;
}

// One break by the rules, byte by byte; returns the number of lines it wrote (0 or 1).
uint32_t LineSplitter::breakAt(State& st, uint64_t at, char ch, Ref* out) {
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

LineContent SplitText(std::string_view bytes) {
    // A NUL ends the text: nothing after it is kept.
    if (const void* nul = std::memchr(bytes.data(), '\0', bytes.size()))
        bytes = bytes.substr(0, static_cast<size_t>(static_cast<const char*>(nul) - bytes.data()));
    if (bytes.size() > kMaxOffset) throw std::length_error("line list");
    auto text = std::make_shared<Region>(bytes.size());
    if (!bytes.empty()) std::memcpy(text->data(), bytes.data(), bytes.size());
    return SplitRegion(std::move(text), bytes.size());
}

LineContent SplitRegion(std::shared_ptr<Region> text, uint64_t size) {
    if (size > kMaxOffset) throw std::length_error("line list");
    LineContent c;
    if (size >= kHugePage) c.blocks.PreferHugeChunks();
    GapBlocks::Filler out(c.blocks);
    LineSplitter split(out);
    split.Feed(text->data(), 0, size);
    c.textSize = split.Finish(size);
    out.Finish();
    c.text = std::move(text);
    return c;
}

}  // namespace questions::lines
