#pragma once
// Question files written as UTF-8, as a text editor on this system saves them, read into the
// Shift-JIS that the program keeps. Utf8Detect.h says which files count as UTF-8; the user
// is asked before one is converted.
#include <cstddef>

#include "questions/FilePath.h"
#include "questions/LineList.h"
#include "questions/Utf8Detect.h"

namespace questions {

// What the file holds, judged on the bytes that loading keeps (those before a NUL). Reads
// only as far as it takes to decide. Never throws: a file that cannot be read is NotUtf8
// here, and the loading that follows reports it.
Utf8Verdict ScanFileForUtf8(const FilePath& path);

// Turns the lines of a list loaded from a UTF-8 file into CP932 with the program's own
// converter: the mark leaves line 0, a character CP932 lacks becomes "?". Returns how many
// characters did. Lines stay as they are split: no line break is made or lost.
// EFileFormatError naming the file (`path`) and the line, with the list unchanged, when the
// lines are not UTF-8 (a file whose mark promised they were).
size_t ConvertUtf8Lines(LineList& list, const FilePath& path);

}  // namespace questions
