#include "questions/LineFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "questions/BatchedWriter.h"
#include "questions/Errors.h"
#include "questions/LineSplitter.h"
#include "questions/SafeFile.h"
#include "questions/Utf8Detect.h"

namespace questions::lines {

namespace {

// Reads up to n bytes; -1 on error, 0 at the end of the file.
ssize_t readSome(int fd, char* p, size_t n) {
    for (;;) {
        const ssize_t r = ::read(fd, p, n);
        if (r < 0 && errno == EINTR) continue;
        return r;
    }
}

}  // namespace

LineContent LoadLineFile(const FilePath& path, Utf8Scanner* utf8) {
    // The message shows the name as the windows show names; only an error needs it.
    const auto cannotOpen = [&] { return EFOpenError(path.Shown()); };
    Fd fd(::open(path.Native().c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) throw cannotOpen();
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode)) throw cannotOpen();
    if (static_cast<uint64_t>(st.st_size) > kMaxOffset) throw cannotOpen();

    // The file is read straight into the buffer its lines will live in, a piece at a time,
    // and each piece is split while it is still in the processor's cache.
    constexpr size_t kPiece = size_t{256} << 10;
    constexpr size_t kSpare = size_t{64} << 10;
    uint64_t capacity = st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : kSpare;
    auto text = std::make_shared<Region>(capacity);
    std::unique_ptr<char[]> spare;
    uint64_t used = 0;

    LineContent c;
    LineSplitter split(static_cast<uint64_t>(st.st_size));
    // Bytes [from, to) have just been split: the UTF-8 check sees them too, up to a NUL.
    const auto check = [&](uint64_t from, uint64_t to) {
        if (!utf8 || utf8->Invalid()) return;
        if (split.Ended()) to = std::max(from, std::min(to, split.EndedAt()));
        utf8->Feed(std::string_view(text->data() + from, static_cast<size_t>(to - from)));
    };
    try {
        for (;;) {
            if (split.Ended() || used == capacity) {
                // Past a NUL nothing is kept, but the file is still read to its end. A file
                // that holds more than it said (a pipe, a file growing) makes the buffer grow.
                if (!spare) spare.reset(new char[kSpare]);
                const ssize_t n = readSome(fd.get(), spare.get(), kSpare);
                if (n < 0) throw cannotOpen();
                if (n == 0) break;
                if (split.Ended()) continue;
                const uint64_t need = used + static_cast<uint64_t>(n);
                if (need > kMaxOffset) throw cannotOpen();
                auto bigger = std::make_shared<Region>(std::max(need, capacity * 2));
                std::memcpy(bigger->data(), text->data(), used);
                std::memcpy(bigger->data() + used, spare.get(), static_cast<size_t>(n));
                text = std::move(bigger);
                capacity = text->size();
                split.Feed(text->data(), used, need);
                check(used, need);
                used = need;
                continue;
            }
            const size_t want = static_cast<size_t>(std::min<uint64_t>(kPiece, capacity - used));
            const ssize_t n = readSome(fd.get(), text->data() + used, want);
            if (n < 0) throw cannotOpen();
            if (n == 0) break;
            split.Feed(text->data(), used, used + static_cast<uint64_t>(n));
            check(used, used + static_cast<uint64_t>(n));
            used += static_cast<uint64_t>(n);
        }
        c.textSize = split.Finish(text->data(), used);
        c.blocks = GapBlocks::FromRuns(split.Runs(), text->data(), c.textSize);
    } catch (const std::length_error&) {
        throw cannotOpen();  // more lines than a list can count
    }
    c.text = std::move(text);
    return c;
}

void SaveLineFile(const FilePath& path, const LineContent& content) {
    // The new content goes to a file beside the old one and replaces it only when it is
    // complete, so a full disk or a crash never leaves the user without the old file.
    SafeFileWriter file(path);
    BatchedWriter out(file);
    content.ForEachPiece([&](const char* p, size_t n) { out.Put(p, n); });
    out.Flush();
    file.Commit();
}

}  // namespace questions::lines
