#include "questions/LineList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "questions/Cp932.h"
#include "questions/Errors.h"

namespace questions {

// ---- Line access -------------------------------------------------------------------------

int LineList::Count() const { return static_cast<int>(lines_.size()); }

const std::string& LineList::Get(int i) const {
    if (i < 0 || i >= Count()) throw EListError(i);
    return lines_[static_cast<size_t>(i)];
}

void LineList::Put(int i, const std::string& s) {
    if (i < 0 || i >= Count()) throw EListError(i);
    lines_[static_cast<size_t>(i)] = s;
}

void LineList::Insert(int i, const std::string& s) {
    if (i < 0 || i > Count()) throw EListError(i);
    lines_.insert(lines_.begin() + i, s);
}

void LineList::Add(const std::string& s) { lines_.push_back(s); }

void LineList::Delete(int i) {
    if (i < 0 || i >= Count()) throw EListError(i);
    lines_.erase(lines_.begin() + i);
}

void LineList::Clear() { lines_.clear(); }

// ---- Text --------------------------------------------------------------------------------

namespace {

size_t countByte(const char* p, const char* end, char c) {
    size_t n = 0;
    while (p < end) {
        const void* hit = std::memchr(p, c, static_cast<size_t>(end - p));
        if (!hit) break;
        ++n;
        p = static_cast<const char*>(hit) + 1;
    }
    return n;
}

// Next occurrence of c at or after p, or end.
const char* findByte(const char* p, const char* end, char c) {
    if (p >= end) return end;
    const void* hit = std::memchr(p, c, static_cast<size_t>(end - p));
    return hit ? static_cast<const char*>(hit) : end;
}

}  // namespace

void LineList::SetText(std::string_view bytes) {
    // A NUL ends the text: nothing after it is loaded.
    if (const void* nul = std::memchr(bytes.data(), '\0', bytes.size()))
        bytes = bytes.substr(0, static_cast<size_t>(static_cast<const char*>(nul) - bytes.data()));

    const char* p = bytes.data();
    const char* const end = p + bytes.size();

    std::vector<std::string> lines;
    // One slot per break is an upper bound good enough to avoid regrowing on big files.
    lines.reserve(std::max(countByte(p, end, '\n'), countByte(p, end, '\r')) + 1);

    // Keep the next CR and the next LF at hand; each memchr stream walks the text once.
    const char* nextCr = findByte(p, end, '\r');
    const char* nextLf = findByte(p, end, '\n');
    while (p < end) {
        if (nextCr < p) nextCr = findByte(p, end, '\r');
        if (nextLf < p) nextLf = findByte(p, end, '\n');
        const char* brk = std::min(nextCr, nextLf);
        lines.emplace_back(p, brk);
        if (brk == end) break;
        p = brk + 1;
        if (*brk == '\r' && p < end && *p == '\n') ++p;  // CR LF is one break
    }
    lines_.swap(lines);
}

std::string LineList::Text() const {
    size_t size = 0;
    for (const auto& l : lines_) size += l.size() + 2;
    std::string out;
    out.reserve(size);
    for (const auto& l : lines_) {
        out += l;
        out += "\r\n";
    }
    return out;
}

// ---- Files -------------------------------------------------------------------------------

std::string NativePath(const std::string& path) { return cp932ToUtf8(path); }

namespace {

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and reports whether the close succeeded (it can report a late write error).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Reads the whole file, or returns false.
bool readAll(int fd, std::string& out) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) return false;
    // One read of the file's size does it for a regular file; the loop also covers files
    // that report no size (pipes, /proc) or that grow while being read.
    size_t want = st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 65536;
    out.resize(want);
    size_t used = 0;
    for (;;) {
        if (used == out.size()) out.resize(out.size() * 2);
        const ssize_t n = ::read(fd, out.data() + used, out.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    out.resize(used);
    return true;
}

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

std::string directoryOf(const std::string& file) {
    const auto slash = file.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return file.substr(0, slash);
}

// The file that a save really replaces: through a symbolic link to the file it names,
// so that saving keeps the link.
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

void LineList::LoadFromFile(const std::string& path) {
    Fd fd(::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) throw EFOpenError(path);
    std::string bytes;
    if (!readAll(fd.get(), bytes)) throw EFOpenError(path);
    SetText(bytes);
}

void LineList::SaveToFile(const std::string& path) const {
    const std::string target = resolvedTarget(NativePath(path));

    mode_t mode = 0666 & ~currentUmask();
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        // A folder, or a file the user may not write, is not replaced behind their back.
        if (S_ISDIR(st.st_mode) || ::access(target.c_str(), W_OK) != 0) throw EFCreateError(path);
        mode = st.st_mode & 07777;
    }

    // The new content goes to a file beside the old one and replaces it only when it is
    // complete, so a full disk or a crash never leaves the user without the old file.
    std::string temp = target + ".XXXXXX";
    Fd fd(::mkstemp(temp.data()));
    if (fd.get() < 0) throw EFCreateError(path);
    const auto fail = [&](auto error) {
        fd.close();
        ::unlink(temp.c_str());
        throw error;
    };
    if (::fchmod(fd.get(), mode) != 0) fail(EFCreateError(path));

    // Lines go out through a buffer of moderate size instead of one copy of the whole text.
    constexpr size_t kChunk = 1 << 20;
    std::string buf;
    buf.reserve(kChunk + 2);
    for (const auto& line : lines_) {
        if (buf.size() + line.size() + 2 > kChunk && !buf.empty()) {
            if (!writeAll(fd.get(), buf.data(), buf.size())) fail(EWriteError());
            buf.clear();
        }
        if (line.size() + 2 > kChunk) {
            if (!writeAll(fd.get(), line.data(), line.size())) fail(EWriteError());
        } else {
            buf += line;
        }
        buf += "\r\n";
    }
    if (!buf.empty() && !writeAll(fd.get(), buf.data(), buf.size())) fail(EWriteError());
    if (::fsync(fd.get()) != 0) fail(EWriteError());
    if (!fd.close()) {
        ::unlink(temp.c_str());
        throw EWriteError();
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        throw EFCreateError(path);
    }
    // Make the rename itself durable; a failure here leaves a complete file either way.
    Fd dir(::open(directoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

// ---- Header values -----------------------------------------------------------------------

int32_t DecimalValue(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= 9 && s[i] <= 13))) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // Accumulate the magnitude and stop growing it once it is past the 32-bit range.
    constexpr int64_t kCap = int64_t{1} << 31;
    int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        if (v < kCap) v = v * 10 + (s[i] - '0');
    }
    if (negative) return static_cast<int32_t>(-std::min(v, kCap));
    return static_cast<int32_t>(std::min(v, kCap - 1));
}

std::string DecimalText(int64_t v) { return std::to_string(v); }

// ---- Conversion of seven-line records ----------------------------------------------------

void ConvertSevenLineRecords(LineList& list, int32_t& p) {
    // These exact steps decide where a list that does not fit (too short for two records, or
    // one line short of a record at the end) stops with an index error; the caller keeps p
    // and the lines as they stand at that point.
    p = 13;
    while (list.Count() >= p) {
        list.Delete(p);
        p += 6;
        if (list.Count() <= p + 6) break;
    }
    list.Delete(p);
}

}  // namespace questions
