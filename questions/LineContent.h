#pragma once
// What the line list's lines are: the loaded text, the bytes of lines set since (by Put, Insert, Add), and the
// references to them in order.
#include <cstdint>
#include <memory>
#include <string_view>

#include "questions/GapBlocks.h"
#include "questions/LineRef.h"
#include "questions/TextArena.h"

namespace questions::lines {

struct LineContent {
    std::shared_ptr<const Region> text;  // the loaded text; shared by copies of the list
    uint64_t textSize = 0;               // up to the NUL that ended it
    GrowingBuffer edited;                // bytes of the lines set by Put, Insert and Add
    GapBlocks blocks;

    // New content made of the same lines, blocks filled; the loaded text is shared.
    LineContent Copy() const;

    // The bytes of a line; valid for as long as this content lives.
    std::string_view View(Ref r) const {
        if (lengthField(r) == kLongLength) return longView(r);
        return {(isEdited(r) ? edited.data() : text->data()) + offsetOf(r),
                static_cast<size_t>(lengthField(r))};
    }

    // Where the bytes of a line begin (for asking for them ahead of reading).
    const char* Start(Ref r) const { return (isEdited(r) ? edited.data() : text->data()) + offsetOf(r); }

    // Hands the text with CR LF after every line to `put` in pieces. Lines still in their
    // loaded order with CR LF between them go out as one piece straight from the text.
    template <class Put>
    void ForEachPiece(Put&& put) const {
        const char* t = text ? text->data() : nullptr;
        uint64_t runBegin = 0, runEnd = 0;
        bool inRun = false;
        const auto flush = [&] {
            if (inRun) put(t + runBegin, static_cast<size_t>(runEnd - runBegin));
            inRun = false;
        };
        const auto extend = [&](uint64_t begin, uint64_t end) {
            if (!inRun || begin != runEnd) {
                flush();
                runBegin = begin;
                inRun = true;
            }
            runEnd = end;
        };
        blocks.ForEachSpanOrLine(extend, [&](Ref r) {
            if (!isEdited(r) && lengthField(r) != kLongLength) {
                const uint64_t off = offsetOf(r);
                const uint64_t end = off + lengthField(r);
                if (end + 2 <= textSize && t[end] == '\r' && t[end + 1] == '\n') {
                    extend(off, end + 2);
                    return;
                }
            }
            flush();
            const std::string_view v = View(r);
            put(v.data(), v.size());
            put("\r\n", 2);
        });
        flush();
    }

private:
    std::string_view longView(Ref r) const;
};

}  // namespace questions::lines
