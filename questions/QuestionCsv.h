#pragma once
// Question files kept in spreadsheets: CSV files with one record a row, in the columns hint,
// question, correct answer, wrong 1, wrong 2, wrong 3. Reading one gives the line list a
// question file of the same records would give; writing one writes a list's records.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "questions/FilePath.h"
#include "questions/LineList.h"

namespace questions {

// The longest field a CSV file may hold, in bytes as the program keeps them. A spreadsheet
// cell holds at most 32,767 characters, two bytes each at most in Shift-JIS; a longer field
// is a quote left open, or a file that is not a table at all.
constexpr size_t kMaxCsvField = 65536;

// The names written in the first row, as UTF-8 (the other spellings recognised there are
// listed in QuestionCsv.cpp).
extern const std::array<const char*, 6> kCsvColumnNames;

// Whether a file is read and written as CSV: its name ends in ".csv", in any case.
bool IsCsvFileName(const FilePath& path);

// The title that records coming without a header get: the file's name without its folder
// and extension, as the windows show names.
std::string TitleFromFileName(const FilePath& path);

struct CsvImport {
    LineList lines;  // a new file's header titled after the file, six lines a row
    int32_t records = 0;
    std::vector<int64_t> shortRows;  // rows (from 1) of fewer than six fields, filled up with empty ones
    std::vector<int64_t> longRows;   // rows with something after the sixth field, left out
    size_t unmapped = 0;             // characters CP932 lacks, read as "?"
    bool utf8 = false;               // read as UTF-8 and converted
};

// Reads a CSV file of questions: comma or tab separated (DetectSeparator), UTF-8 with or
// without its mark or else Shift-JIS (DetectUtf8). A line break inside a field becomes "/",
// the format's own; a first row of column names and empty lines are skipped.
// The file is read twice, piece by piece, and the lines are built in the buffer the list then
// keeps, so that a big file costs little more memory than its lines take in the list.
// EFOpenError when the file cannot be read; EFileFormatError, naming the file and the row,
// for a quote left open, a NUL byte, a field longer than kMaxCsvField, a mark followed by
// bytes that are not UTF-8, UTF-16 text, or no record at all.
CsvImport ReadQuestionCsv(const FilePath& path);

// The records of a list (from line 7, six lines a row; a last group cut short is a shorter
// row) as CSV: UTF-8 with its mark, so that spreadsheets take the right encoding, the column
// names first, CR LF after every row. `unreadable` is set to the number of bytes that are
// not Shift-JIS, written as U+FFFD.
std::string QuestionCsvText(const LineList& list, size_t& unreadable);

// Writes QuestionCsvText to `path` through the safe save (SafeFile.h), with its errors;
// returns the number of unreadable bytes.
size_t SaveQuestionCsv(const LineList& list, const FilePath& path);

}  // namespace questions
