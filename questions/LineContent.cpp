#include "questions/LineContent.h"

#include <algorithm>
#include <cstring>

namespace questions::lines {

LineContent LineContent::Copy() const {
    LineContent c;
    c.text = text;
    c.textSize = textSize;
    c.edited = GrowingBuffer(edited);
    c.blocks = GapBlocks::FilledFrom(blocks);
    return c;
}

// A line of 8 MiB or more.
std::string_view LineContent::longView(Ref r) const {
    const uint64_t off = offsetOf(r);
    if (!isEdited(r)) {
        // A loaded line holds no CR, LF or NUL: it runs to the next break.
        const char* p = text->data() + off;
        const size_t room = static_cast<size_t>(textSize - off);
        const void* cr = std::memchr(p, '\r', room);
        const void* lf = std::memchr(p, '\n', room);
        const char* end = p + room;
        if (cr) end = std::min(end, static_cast<const char*>(cr));
        if (lf) end = std::min(end, static_cast<const char*>(lf));
        return {p, static_cast<size_t>(end - p)};
    }
    const char* p = edited.data() + off;
    uint64_t len = 0;
    std::memcpy(&len, p - sizeof len, sizeof len);
    return {p, static_cast<size_t>(len)};
}

}  // namespace questions::lines
