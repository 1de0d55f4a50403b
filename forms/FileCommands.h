#pragma once
// Question files as the quiz's Load and the editor's Open and Save read and write them: a
// CSV file by its name, a UTF-8 file after asking the user, and every other file as its
// bytes, exactly as it always was.
#include "platform/Text.h"
#include "questions/FilePath.h"
#include "questions/LineList.h"

namespace platform {
class Form;
}

namespace forms {

class RecentFiles;

// Replaces `list` with the file's lines. A question file found to be UTF-8 is converted to
// Shift-JIS if the user answers Yes to the question asked over `owner`, and loaded as its
// bytes if No; a CSV file is imported (questions/QuestionCsv.h). On the file's errors
// (EFOpenError, EFileFormatError) `list` is left as it was.
// Returns what the user is to be told once the window shows the file (characters read as
// "?", rows filled up or cut short), or nothing.
platform::Bytes ReadQuestionFile(questions::LineList& list, const questions::FilePath& path,
                                 platform::Form& owner);

// As above; then the file goes first in `recent` (when given), or leaves it when it is gone
// or cannot be read.
platform::Bytes ReadQuestionFile(questions::LineList& list, const questions::FilePath& path,
                                 platform::Form& owner, RecentFiles* recent);

// Writes `list` to `path`: as CSV when the name ends in ".csv", as a question file otherwise.
// Returns what the user is to be told afterwards (bytes CSV cannot carry), or nothing.
platform::Bytes WriteQuestionFile(const questions::LineList& list, const questions::FilePath& path);

// Shows a text from the two above, unless it is empty, in a message box over `owner`.
void TellAfterwards(const platform::Bytes& notice, platform::Form& owner);

}  // namespace forms
