#pragma once
// Loading the line list's content from a file and saving it to one.
#include "questions/FilePath.h"
#include "questions/LineContent.h"

namespace questions {
class Utf8Scanner;
}

namespace questions::lines {

// The file's lines by the loading rules. EFOpenError with the shown name if the file cannot
// be opened or read, or holds more than a list can. With `utf8`, the text (up to a NUL) is
// handed to it as well, in the same pass, until it has found what is not UTF-8.
LineContent LoadLineFile(const FilePath& path, Utf8Scanner* utf8 = nullptr);

// Writes every line followed by CR LF, replacing the old file only once the new content is
// completely on disk: EFCreateError with the shown name when the file cannot be created,
// EWriteError on a short write; in both cases an existing file is left untouched.
void SaveLineFile(const FilePath& path, const LineContent& content);

}  // namespace questions::lines
