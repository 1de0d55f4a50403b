#include "questions/SafeFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "questions/Errors.h"

// Why not QSaveFile (Qt 6.4): it takes the name as a QString, and a name that is not UTF-8 (a
// Latin-1 or Shift-JIS name from an old archive) does not survive the trip: it saves under
// another name, with U+FFFD where those bytes were. Its temporary name is the target's plus
// seven bytes, so it cannot replace a file whose name is near the 255-byte limit; it leaves the
// folder unsynced after the rename; and it would bring Qt into this layer, which has none.

namespace questions {

Fd::~Fd() {
    if (fd_ >= 0) ::close(fd_);
}

namespace {

bool writeAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// Saving through a symbolic link replaces the file it names and keeps the link, also when that
// file does not exist yet: the link then gets its file. Empty for a loop of links.
std::string resolvedTarget(std::string name) {
    for (int hop = 0; hop < 40; ++hop) {  // as many as the kernel follows
        struct stat lst {};
        if (::lstat(name.c_str(), &lst) != 0 || !S_ISLNK(lst.st_mode)) return name;
        std::string to(PATH_MAX, '\0');
        const ssize_t n = ::readlink(name.c_str(), to.data(), to.size());
        if (n <= 0 || static_cast<size_t>(n) >= to.size()) return {};
        to.resize(static_cast<size_t>(n));
        // A relative link is read from the link's own folder.
        const auto slash = name.rfind('/');
        name = to[0] == '/' || slash == std::string::npos ? to : name.substr(0, slash + 1) + to;
    }
    return {};
}

// Creates `templ` (ending in XXXXXX) under a fresh name. Unlike mkstemp it takes the mode, so
// the kernel applies the umask and any default ACL of the folder; the process's umask is never
// changed, which would race with every other thread that creates a file meanwhile.
int createUnique(std::string& templ, mode_t mode) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    const size_t at = templ.size() - 6;
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (size_t i = at; i < templ.size(); ++i) templ[i] = kLetters[pick(random)];
        const int fd = ::open(templ.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

SafeFileWriter::SafeFileWriter(const FilePath& path) : path_(path), target_(resolvedTarget(path.Native())) {
    if (target_.empty()) CannotCreate();
    struct stat st {};
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    // A folder, or a file the user may not write, is not replaced behind their back.
    if (exists && (S_ISDIR(st.st_mode) || ::access(target_.c_str(), W_OK) != 0)) CannotCreate();

    const auto slash = target_.rfind('/');
    dir_ = slash == std::string::npos ? "." : slash == 0 ? "/" : target_.substr(0, slash);
    // A hidden name beside the target, short enough for any file system.
    std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    if (base.size() > 200) base.resize(200);
    temp_ = (dir_ == "/" ? "" : dir_) + "/." + base + ".XXXXXX";

    // A new file gets what any new file gets. A replaced file keeps its mode, and until it has
    // it the new content is the owner's alone.
    fd_ = createUnique(temp_, exists ? 0600 : 0666);
    if (fd_ < 0) CannotCreate();
    if (exists && ::fchmod(fd_, st.st_mode & 07777) != 0) {
        Fail();
        CannotCreate();
    }
    if (exists && ::fchown(fd_, st.st_uid, st.st_gid) != 0) {
        // Not ours to give away; the file then belongs to the user who saved it.
    }
}

SafeFileWriter::~SafeFileWriter() { Fail(); }

void SafeFileWriter::CannotCreate() const { throw EFCreateError(path_.Shown()); }

void SafeFileWriter::Fail() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temp_.c_str());
}

void SafeFileWriter::Write(std::string_view bytes) {
    if (fd_ < 0 || !writeAll(fd_, bytes.data(), bytes.size())) {
        Fail();
        throw EWriteError();
    }
}

void SafeFileWriter::Commit() {
    if (fd_ < 0 || ::fsync(fd_) != 0) {
        Fail();
        throw EWriteError();
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        ::unlink(temp_.c_str());
        throw EWriteError();
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        ::unlink(temp_.c_str());
        CannotCreate();
    }
    // Make the rename itself durable; a failure here leaves a complete file either way.
    Fd d(::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.get() >= 0) ::fsync(d.get());
}

void SaveBytesToFile(const FilePath& path, std::string_view bytes) {
    SafeFileWriter w(path);
    w.Write(bytes);
    w.Commit();
}

}  // namespace questions
