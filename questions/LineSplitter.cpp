#include "questions/LineSplitter.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <bit>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace questions::lines {

static_assert(kLoadFill % kMarkEvery == 0, "a run ends where a mark would be");

LineSplitter::LineSplitter() : out_(std::make_shared<LoadedRuns>()) { out_->runs.push_back({0, 0, 0}); }

void LineSplitter::Feed(const char* base, uint64_t from, uint64_t to) {
    uint64_t q = from;
#if defined(__SSE2__)
    // Sixty-four bytes at a time: masks of the CRs and LFs among them give the breaks, and
    // their count is all that most windows need. The state lives in locals meanwhile, so that
    // the compiler keeps the loop in registers.
    const __m128i crs = _mm_set1_epi8('\r');
    const __m128i lfs = _mm_set1_epi8('\n');
    const __m128i nuls = _mm_setzero_si128();
    uint32_t runLines = runLines_;
    uint64_t lastBreak = lastBreak_;
    uint64_t afterCr = afterCr_;
    bool lone = lone_;
    const auto store = [&] {
        runLines_ = runLines;
        lastBreak_ = lastBreak;
        afterCr_ = afterCr;
        lone_ = lone;
    };
    const auto reload = [&] {
        runLines = runLines_;
        lastBreak = lastBreak_;
        afterCr = afterCr_;
        lone = lone_;
    };
    for (; !ended_ && q + 64 <= to; q += 64) {
        uint64_t cr = 0, lf = 0;
        __m128i nul = nuls;
        for (int k = 0; k < 4; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + q + 16 * k));
            cr |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, crs))))
                  << (16 * k);
            lf |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lfs))))
                  << (16 * k);
            nul = _mm_or_si128(nul, _mm_cmpeq_epi8(v, nuls));
        }
        if (_mm_movemask_epi8(nul) != 0) {  // rare: the text ends in this window
            store();
            for (uint64_t at = q; at < q + 64 && !ended_; ++at) {
                const char ch = base[at];
                if (ch == '\r' || ch == '\n' || ch == '\0') byteAt(base, at);
            }
            if (!ended_ && afterCr_ != kNone && afterCr_ < q + 64) {
                lone_ = true;
                afterCr_ = kNone;
            }
            reload();
            continue;
        }
        uint64_t carry = 0;  // the LF at the start pairs with a CR that ended the last window
        if (afterCr != kNone) {
            if ((lf & 1) != 0) carry = 1;
            else lone = true;
            afterCr = kNone;
        }
        const uint64_t pairs = cr & (lf >> 1);  // a CR whose LF follows in this window
        const uint64_t lfAlone = lf & ~((pairs << 1) | carry);
        const uint64_t crAlone = cr & ~(lf >> 1) & ~(uint64_t{1} << 63);
        lone |= (lfAlone | crAlone) != 0;
        uint64_t breaks = cr | lfAlone;
        if ((cr >> 63) != 0) afterCr = q + 64;
        if (breaks == 0) continue;
        lastBreak = q + 63 - static_cast<uint64_t>(std::countl_zero(breaks));
        const auto k = static_cast<uint32_t>(std::popcount(breaks));
        uint32_t need = kMarkEvery - runLines % kMarkEvery;
        if (k < need) {
            runLines += k;
            continue;
        }
        // An eighth line ends in this window: its break is the one to keep.
        uint32_t left = k;
        while (left >= need) {
            for (uint32_t d = 1; d < need; ++d) breaks &= breaks - 1;
            const uint64_t brk = q + static_cast<uint64_t>(std::countr_zero(breaks));
            breaks &= breaks - 1;
            runLines += need;
            left -= need;
            store();
            eighthLine(brk);
            reload();
            need = kMarkEvery;
        }
        runLines += left;
    }
    store();
#endif
    for (; !ended_ && q < to; ++q) {
        const char ch = base[q];
        if (ch == '\r' || ch == '\n' || ch == '\0') {
            byteAt(base, q);
        } else if (afterCr_ == q) {  // a CR on its own
            lone_ = true;
            afterCr_ = kNone;
        }
    }
}

// One CR, LF or NUL by the rules. Bytes come in order, though not every byte comes.
void LineSplitter::byteAt(const char* base, uint64_t at) {
    const char ch = base[at];
    if (afterCr_ != kNone) {
        const bool pair = afterCr_ == at && ch == '\n';
        afterCr_ = kNone;
        if (pair) return;  // the LF of a CR LF
        lone_ = true;      // the byte after the CR was something else
    }
    if (ch == '\0') {
        ended_ = true;
        textEnd_ = at;
        return;
    }
    if (ch == '\n') lone_ = true;
    else afterCr_ = at + 1;
    lineEnded(at);
}

void LineSplitter::lineEnded(uint64_t brk) {
    lastBreak_ = brk;
    if (++runLines_ % kMarkEvery == 0) eighthLine(brk);
}

// The line ended at brk is the run's line 8k-1: the next starts a new run when the run is
// full (or would span more than a mark can tell), or gets a mark.
void LineSplitter::eighthLine(uint64_t brk) {
    if (runLines_ == kLoadFill || brk - runBase_ > std::numeric_limits<uint32_t>::max()) {
        closeRun();
        runBase_ = brk + 1;
        out_->runs.push_back({runBase_, static_cast<uint32_t>(out_->marks.size()), 0});
        return;
    }
    out_->marks.push_back(static_cast<uint32_t>(brk - runBase_));
}

void LineSplitter::closeRun() {
    out_->runs.back().n = runLines_;
    total_ += runLines_;
    runLines_ = 0;
    if (total_ > static_cast<uint64_t>(std::numeric_limits<int>::max())) throw std::length_error("line list");
}

uint64_t LineSplitter::Finish(const char* base, uint64_t size) {
    if (!ended_) {
        textEnd_ = size;
        if (afterCr_ != kNone) lone_ = true;  // the text ends in a CR
        afterCr_ = kNone;
    }
    const uint64_t end = textEnd_;
    const uint64_t start = lastBreak_ == kNone ? 0 : startAfter(base, end, lastBreak_);
    if (start < end) ++runLines_;  // a last line without a break
    closeRun();
    if (out_->runs.back().n == 0) out_->runs.pop_back();
    out_->crLfOnly = !lone_;
    out_->runs.shrink_to_fit();
    out_->marks.shrink_to_fit();
    return end;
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
    LineSplitter split;
    split.Feed(text->data(), 0, size);
    LineContent c;
    c.textSize = split.Finish(text->data(), size);
    c.blocks = GapBlocks::FromRuns(split.Runs(), text->data(), c.textSize);
    c.text = std::move(text);
    return c;
}

}  // namespace questions::lines
