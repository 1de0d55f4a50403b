#pragma once
// How the line list refers to the bytes of one line.
#include <algorithm>
#include <cstdint>

namespace questions::lines {

// A line is 8 bytes: where its bytes start (40 bits), how many there are (23 bits) and which
// buffer holds them (top bit): the text as loaded, or the bytes of lines the program set
// since. Both buffers only ever grow, so a reference stays good for as long as its buffer
// lives and may be shared by several lines (moving a line copies its reference only).
// A line of 8 MiB or more keeps its length elsewhere: in the loaded text it ends at the next
// CR or LF or at the end of the text, in the other buffer 8 bytes before its first byte.
using Ref = uint64_t;

constexpr int kLengthShift = 40;
constexpr uint64_t kMaxOffset = (uint64_t{1} << kLengthShift) - 1;
constexpr uint64_t kLongLength = (uint64_t{1} << 23) - 1;
constexpr uint64_t kEditedBit = uint64_t{1} << 63;

inline Ref makeRef(bool edited, uint64_t offset, uint64_t length) {
    return (edited ? kEditedBit : 0) | (std::min(length, kLongLength) << kLengthShift) | offset;
}
inline bool isEdited(Ref r) { return (r & kEditedBit) != 0; }
inline uint64_t offsetOf(Ref r) { return r & kMaxOffset; }
inline uint64_t lengthField(Ref r) { return (r >> kLengthShift) & kLongLength; }

}  // namespace questions::lines
