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

// Splits text as it arrives, in pieces, into runs of lines (see LoadedRuns). It finds the
// line breaks, counts them and keeps where every sixteenth line begins; it writes nothing for
// the other lines, so that it runs at nearly the speed of reading the text.
class LineSplitter {
public:
    // `expectedSize`: the bytes the text is expected to hold (0: not known). Room for the
    // marks of that many lines is set aside at once, so that they are never copied as they
    // grow; room not used is address space only, never touched.
    explicit LineSplitter(uint64_t expectedSize = 0);

    // Scans bytes [from, to) of the text at `base`, which holds at least `to` bytes; the
    // pieces follow one another.
    void Feed(const char* base, uint64_t from, uint64_t to);

    // The text ends at `size` bytes (or earlier, at a NUL); returns where it ended. `base`
    // holds the whole text. std::length_error when it holds more lines than a list can count.
    uint64_t Finish(const char* base, uint64_t size);

    // Whether a NUL has ended the text, and where.
    bool Ended() const { return ended_; }
    uint64_t EndedAt() const { return textEnd_; }

    // The runs, once finished.
    std::shared_ptr<const LoadedRuns> Runs() const { return out_; }

private:
    static constexpr uint64_t kNone = std::numeric_limits<uint64_t>::max();

    uint64_t plainWindows(const char* base, uint64_t q, uint64_t to);
    uint64_t wideWindows(const char* base, uint64_t q, uint64_t to);  // with AVX2, where there is
    // The CRs, LFs and NULs of bytes [from, to), one by one, until the text ends.
    void bytesAt(const char* base, uint64_t from, uint64_t to);
    void byteAt(const char* base, uint64_t at);
    void lineEnded(uint64_t brk);
    void markedLine(uint64_t brk);
    void closeRun();

    std::shared_ptr<LoadedRuns> out_;
    uint64_t runBase_ = 0;
    uint32_t runLines_ = 0;       // lines ended in the current run
    uint64_t total_ = 0;          // lines in the runs before it
    uint64_t lastBreak_ = kNone;  // where the last line break lies
    uint64_t afterCr_ = kNone;    // just after the last CR: an LF there ends no line
    // Nonzero when the current run may hold a break that is not a CR LF: any window that
    // touches it had one, or a break was taken byte by byte. windowOdd_ is the window where
    // the run began, which touches the run before it as well.
    uint64_t mixed_ = 0;
    uint64_t windowOdd_ = 0;
    uint64_t textEnd_ = 0;
    bool ended_ = false;
    bool reserved_ = false;
};

// The lines of `bytes` (up to a NUL) in content of their own. std::length_error when the
// text is too big for a list.
LineContent SplitText(std::string_view bytes);

// The lines of the first `size` bytes of `text` (up to a NUL), in content that keeps `text`
// itself as its loaded text instead of a copy of it.
LineContent SplitRegion(std::shared_ptr<Region> text, uint64_t size);

}  // namespace questions::lines
