#pragma once
// Question files written as UTF-8, as a text editor on this system saves them, read into the
// Shift-JIS that the program keeps. Utf8Detect.h says which files count as UTF-8, and
// LineList::LoadFromFile tells it while it loads; the user is asked before one is converted.
#include <cstddef>

#include "questions/FilePath.h"
#include "questions/LineList.h"
#include "questions/Utf8Detect.h"

namespace questions {

// Turns the lines of a list loaded from a UTF-8 file into CP932 with the program's own
// converter: the mark leaves line 0, a character CP932 lacks becomes "?". Returns how many
// characters did. Lines stay as they are split: no line break is made or lost.
// EFileFormatError naming the file (`path`) and the line, with the list unchanged, when the
// lines are not UTF-8 (a file whose mark promised they were).
size_t ConvertUtf8Lines(LineList& list, const FilePath& path);

}  // namespace questions
