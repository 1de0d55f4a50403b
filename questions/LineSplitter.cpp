#include "questions/LineSplitter.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <bit>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "questions/BreakMasks.h"

namespace questions::lines {

static_assert(kLoadFill % kMarkEvery == 0, "a run ends where a mark would be");

LineSplitter::LineSplitter(uint64_t expectedSize) : out_(std::make_shared<LoadedRuns>()) {
    // Every line holds at least its break, so a text holds at most one line per byte.
    if (expectedSize > 0) {
        reserved_ = true;
        out_->marks.reserve(static_cast<size_t>(expectedSize / kMarkEvery + 1));
        out_->runs.reserve(
            static_cast<size_t>(expectedSize / kLoadFill + expectedSize / (uint64_t{1} << 32) + 2));
    }
    out_->runs.push_back({0, 0, 0, false});
}

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
#define KIPTEST_WIDE_SCAN 1
#define KIPTEST_WIDE __attribute__((target("avx2,popcnt,bmi")))
KIPTEST_WIDE inline __attribute__((always_inline)) void wideMasksOf(const char* p, uint64_t& cr, uint64_t& lf,
                                                                    bool& nul) {
    const __m256i crs = _mm256_set1_epi8('\r');
    const __m256i lfs = _mm256_set1_epi8('\n');
    const __m256i nuls = _mm256_setzero_si256();
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    cr = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, crs))) |
         uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, crs)))} << 32;
    lf = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, lfs))) |
         uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, lfs)))} << 32;
    nul = !_mm256_testz_si256(_mm256_or_si256(_mm256_cmpeq_epi8(a, nuls), _mm256_cmpeq_epi8(b, nuls)),
                              _mm256_set1_epi8(-1));
}
#endif

}  // namespace

void LineSplitter::Feed(const char* base, uint64_t from, uint64_t to) {
    uint64_t q = from;
#if defined(KIPTEST_WIDE_SCAN)
    static const bool wide =
        __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi");
    q = wide ? wideWindows(base, q, to) : plainWindows(base, q, to);
#elif defined(__SSE2__)
    q = plainWindows(base, q, to);
#endif
    bytesAt(base, q, to);
}

void LineSplitter::bytesAt(const char* base, uint64_t from, uint64_t to) {
    for (uint64_t at = from; !ended_ && at < to; ++at) {
        const char ch = base[at];
        if (ch == '\r' || ch == '\n' || ch == '\0') byteAt(base, at);
    }
}

#if defined(__SSE2__)
#define KIPTEST_WINDOWS plainWindows
#define KIPTEST_WINDOW_MASKS masksOf
#define KIPTEST_WINDOWS_ATTRIBUTES
#include "questions/LineSplitterWindows.inc"
#undef KIPTEST_WINDOWS
#undef KIPTEST_WINDOW_MASKS
#undef KIPTEST_WINDOWS_ATTRIBUTES
#endif

#if defined(KIPTEST_WIDE_SCAN)
#define KIPTEST_WINDOWS wideWindows
#define KIPTEST_WINDOW_MASKS wideMasksOf
#define KIPTEST_WINDOWS_ATTRIBUTES KIPTEST_WIDE
#include "questions/LineSplitterWindows.inc"
#endif

// One CR, LF or NUL by the rules, in the order of the text.
void LineSplitter::byteAt(const char* base, uint64_t at) {
    const char ch = base[at];
    const bool pair = afterCr_ == at && ch == '\n';
    afterCr_ = kNone;
    if (pair) return;  // the LF of a CR LF
    if (ch == '\0') {
        ended_ = true;
        textEnd_ = at;
        return;
    }
    if (ch == '\r') afterCr_ = at + 1;
    // Taken one byte at a time, the break is not looked at with its neighbours: neither the
    // run nor the next is known to hold only CR LF.
    mixed_ = windowOdd_ = 1;
    lineEnded(at);
}

void LineSplitter::lineEnded(uint64_t brk) {
    lastBreak_ = brk;
    if (++runLines_ % kMarkEvery == 0) markedLine(brk);
}

// The line ended at brk is the run's line 16k-1: the next starts a new run when the run is
// full (or would span more than a mark can tell), or gets a mark.
void LineSplitter::markedLine(uint64_t brk) {
    if (runLines_ == kLoadFill || brk - runBase_ > std::numeric_limits<uint32_t>::max()) {
        closeRun();
        runBase_ = brk + 1;
        out_->runs.push_back({runBase_, static_cast<uint32_t>(out_->marks.size()), 0, false});
        mixed_ = windowOdd_;
        return;
    }
    out_->marks.push_back(static_cast<uint32_t>(brk - runBase_));
}

void LineSplitter::closeRun() {
    out_->runs.back().n = runLines_;
    out_->runs.back().crLfOnly = mixed_ == 0;
    total_ += runLines_;
    runLines_ = 0;
    if (total_ > static_cast<uint64_t>(std::numeric_limits<int>::max())) throw std::length_error("line list");
}

uint64_t LineSplitter::Finish(const char* base, uint64_t size) {
    if (!ended_) textEnd_ = size;
    const uint64_t end = textEnd_;
    const uint64_t start = lastBreak_ == kNone ? 0 : startAfter(base, end, lastBreak_);
    if (start < end) ++runLines_;  // a last line without a break
    closeRun();
    if (out_->runs.back().n == 0) out_->runs.pop_back();
    // Room set aside but not used stays untouched; only a list whose room grew is trimmed.
    if (!reserved_) {
        out_->runs.shrink_to_fit();
        out_->marks.shrink_to_fit();
    }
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
    LineSplitter split(size);
    split.Feed(text->data(), 0, size);
    LineContent c;
    c.textSize = split.Finish(text->data(), size);
    c.blocks = GapBlocks::FromRuns(split.Runs(), text->data(), c.textSize);
    c.text = std::move(text);
    return c;
}

}  // namespace questions::lines
