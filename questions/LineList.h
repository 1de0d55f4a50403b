#pragma once
// The question file held as an ordered list of byte strings.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "questions/Decimal.h"
#include "questions/FilePath.h"

namespace questions {

namespace lines {
class Region;
}
class Utf8Scanner;

// Big question banks run to millions of lines, and the quiz moves six of them from the
// middle to the end for every question. The list therefore keeps the loaded file's bytes in
// one buffer and each line as an 8-byte reference into it, held in blocks of a few hundred
// references with a running count over the blocks: reading, changing, inserting and deleting
// a line cost about the same on a bank of a thousand records as on one of a million.
// Reading changes nothing but hints kept inside, so several threads may read a list that
// none of them changes.
class LineList {
public:
    LineList();
    ~LineList();
    LineList(const LineList& other);
    LineList& operator=(const LineList& other);
    LineList(LineList&& other);
    LineList& operator=(LineList&& other);

    int Count() const;
    // EListError(i) outside 0..Count-1. A copy of the line: it stays as it was whatever
    // the list does afterwards.
    std::string Get(int i) const;
    void Put(int i, const std::string& s);     // EListError(i) outside 0..Count-1
    void Insert(int i, const std::string& s);  // EListError(i) outside 0..Count
    void Add(const std::string& s);
    void Delete(int i);  // EListError(i) outside 0..Count-1
    void Clear();

    // Replaces the content with the file's lines (CR, LF, CR LF end a line; NUL ends the
    // text). EFOpenError with the shown name if the file cannot be opened or read; the list
    // is then unchanged.
    void LoadFromFile(const FilePath& path);
    // The same, handing the text read (up to a NUL) to `utf8` as well, so that one reading of
    // the file both loads it and tells whether it is UTF-8.
    void LoadFromFile(const FilePath& path, Utf8Scanner& utf8);
    // Writes every line followed by CR LF. The old file is replaced only once the new
    // content is completely on disk: EFCreateError with the shown name when the file cannot
    // be created, EWriteError on a short write; in both cases an existing file is left
    // untouched.
    void SaveToFile(const FilePath& path) const;

    // Splits text by the loading rules (exposed for tests and fuzzing).
    void SetText(std::string_view bytes);
    // Every line followed by CR LF.
    std::string Text() const;
    // Replaces the content with the lines of the first `size` bytes of `text` by the loading
    // rules, taking the bytes over where they are: a big text built in memory (an imported
    // spreadsheet) is then not held twice. std::length_error when it is too big for a list.
    void AdoptText(std::shared_ptr<lines::Region> text, uint64_t size);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace questions
