#pragma once
// Loading the line list's content from a file and saving it to one.
#include "questions/FilePath.h"
#include "questions/LineContent.h"

namespace questions::lines {

// The file's lines by the loading rules. EFOpenError with the shown name if the file cannot
// be opened or read, or holds more than a list can.
LineContent LoadLineFile(const FilePath& path);

// Writes every line followed by CR LF, replacing the old file only once the new content is
// completely on disk: EFCreateError with the shown name when the file cannot be created,
// EWriteError on a short write; in both cases an existing file is left untouched.
void SaveLineFile(const FilePath& path, const LineContent& content);

}  // namespace questions::lines
