#include "questions/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "questions/Errors.h"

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

mode_t currentUmask() {
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
}

// Saving through a symbolic link replaces the file it names and keeps the link.
std::string resolvedTarget(const std::string& native) {
    struct stat lst {};
    if (::lstat(native.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        if (char* real = ::realpath(native.c_str(), nullptr)) {
            std::string r(real);
            std::free(real);
            return r;
        }
    }
    return native;
}

}  // namespace

SafeFileWriter::SafeFileWriter(const FilePath& path) : path_(path), target_(resolvedTarget(path.Native())) {
    mode_t mode = 0666 & ~currentUmask();
    struct stat st {};
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (exists) {
        // A folder, or a file the user may not write, is not replaced behind their back.
        if (S_ISDIR(st.st_mode) || ::access(target_.c_str(), W_OK) != 0) CannotCreate();
        mode = st.st_mode & 07777;
    }

    const auto slash = target_.rfind('/');
    dir_ = slash == std::string::npos ? "." : slash == 0 ? "/" : target_.substr(0, slash);
    // A hidden name beside the target, short enough for any file system.
    std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    if (base.size() > 200) base.resize(200);
    temp_ = (dir_ == "/" ? "" : dir_) + "/." + base + ".XXXXXX";

    fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
    if (fd_ < 0) CannotCreate();
    if (::fchmod(fd_, mode) != 0) {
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
