#pragma once
// The layout of a question file, for every window that reads or writes one: seven header
// lines, then six-line records. The quiz and the editor both go through here so that they
// cannot disagree about where a field is or how a header value is read.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "questions/LineList.h"

namespace questions {

// ---- layout ------------------------------------------------------------------------------

constexpr int32_t kHeaderLineCount = 7;
constexpr int32_t kRecordLineCount = 6;
constexpr int32_t kFirstRecordLine = kHeaderLineCount;

// Header lines (5 and 6 carry no meaning; the editor shows and edits them like any line).
constexpr int32_t kTitleLine = 0;
constexpr int32_t kFontSizeLine = 1;
constexpr int32_t kFontFaceLine = 2;
constexpr int32_t kTimeLine = 3;
constexpr int32_t kWeightLine = 4;

// The names the editor shows for header lines 1 to 4, in line order.
constexpr std::array<const char*, 4> kHeaderFieldNames = {"FontSize", "Font", "Time", "BorR"};

// Offsets within a record.
constexpr int32_t kHintOffset = 0;
constexpr int32_t kQuestionOffset = 1;
constexpr int32_t kCorrectOffset = 2;  // the three wrong answers follow it

// Appends empty lines until the list holds a whole header: the empty set is seven empty
// lines, and a shorter file is padded to it.
void PadToHeader(LineList& list);

// ---- counting records (divisions truncate toward zero) -----------------------------------

// Records after the header, as the quiz counts them: (count - 7) / 6. Also the records in
// the quiz's pool, given the pool's line count.
int32_t RecordCount(int32_t lineCount);

// Records as the editor counts them: (count - count mod 6 - 1) / 6. The same as
// RecordCount for a well-formed file, not for a file with a short last group.
int32_t EditorRecordCount(int32_t lineCount);

// The first line of the last record as the editor finds it: count - count mod 6 - 5.
int32_t LastRecordLine(int32_t lineCount);

// Moves the six lines from `first` on to the end, line by line, keeping their order; the
// record after them comes up to `first`. A list too short for the record fails with the
// index error after moving the lines that exist.
void MoveRecordToEnd(LineList& list, int32_t first);

// ---- header values -----------------------------------------------------------------------

// The four faces a file may name; any other face text is ignored.
const std::array<std::string, 4>& KnownFaces();
bool IsKnownFace(const std::string& face);

// A font size in points is applied only from 9 to 26; outside that the fonts stay.
bool IsAppliedFontSize(int32_t points);

// Only a weight line of exactly "R" means regular text; anything else, empty included, bold.
bool IsBold(const std::string& weightLine);

// Seconds per question from the time line's value: below 4 means the default of 12.
int32_t TimeLimitFromValue(int32_t value);

// ---- conversion --------------------------------------------------------------------------

// Turns seven-line records into six-line ones by deleting the seventh line of each.
// `p` is the caller's position variable: it is updated as the deletion goes on, so that
// after an EListError it holds the failed position.
void ConvertSevenLineRecords(LineList& list, int32_t& p);

// A question line as the quiz shows it: every "/" that is a character of its own ends a line.
// A lead byte takes the next byte with it, so a slash right after one belongs to that
// character and does not split.
std::vector<std::string> QuestionLines(std::string_view question);

}  // namespace questions
