#pragma once
// A file's name as the file system spells it.
//
// Every text of the program is CP932, but a file name is not text: on this system it is
// UTF-8 and may hold characters CP932 has no code for (the wave dash that Japanese input
// methods type, accented letters, emoji). A name squeezed through CP932 and back names
// another file, or none. So the name is kept as the file system's bytes and opened as
// such; only what a window shows of it (a caption, an error message) is turned into CP932.
#include <string>

namespace questions {

class FilePath {
public:
    // No file yet.
    FilePath() = default;
    // One of the program's own names, written as CP932 text ("kotae.txt"), so that a default
    // name reads as it always has: SaveDialog1.FileName = "kotae.txt".
    FilePath(const char* cp932);
    // Exactly these bytes, as the file system or a dialog hands them over.
    static FilePath FromNative(std::string native);

    // The bytes that open the file.
    const std::string& Native() const { return native_; }
    // The name as the windows show it: CP932, with "?" for what CP932 cannot hold and for
    // every byte that is not UTF-8.
    std::string Shown() const;

    bool empty() const { return native_.empty(); }
    void clear() { native_.clear(); }

    friend bool operator==(const FilePath& a, const FilePath& b) { return a.native_ == b.native_; }

private:
    std::string native_;
};

}  // namespace questions
