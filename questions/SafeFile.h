#pragma once
// Writing a whole file so that a failure never costs the user the old one.
#include <string>
#include <string_view>

#include "questions/FilePath.h"

namespace questions {

// A file descriptor closed when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd();
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Writes `bytes` to `path` exactly as given. The new content goes to a temporary file in the
// same folder, is flushed to disk and only then renamed over the target. EFCreateError with
// the shown name when the file cannot be created or replaced, EWriteError on a short write;
// in both cases an existing file is left as it was and no temporary file stays behind.
// A replaced file keeps its mode; a new one gets 0666 less the umask. A symbolic link is
// kept: the file it names is replaced, or created if it does not exist yet.
void SaveBytesToFile(const FilePath& path, std::string_view bytes);

// The same save, written piece by piece: the constructor makes the temporary file
// (EFCreateError), Write appends to it (EWriteError), Commit flushes it and renames it over
// the target. Destroyed without Commit, it removes the temporary file and leaves the target.
class SafeFileWriter {
public:
    explicit SafeFileWriter(const FilePath& path);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    void Write(std::string_view bytes);
    void Commit();

private:
    void Fail();
    [[noreturn]] void CannotCreate() const;
    FilePath path_;       // as the caller gave it, for the error text
    std::string target_;  // file system name of the file replaced
    std::string dir_;
    std::string temp_;
    int fd_ = -1;
};

}  // namespace questions
