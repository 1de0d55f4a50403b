// The least a loader that keeps the file in memory must do: read it, in pieces of 256 KiB,
// into memory of its own that it has just asked for (huge pages advised, as the program's
// text buffer does), and count the line ends of each piece while it is in the cache. Unlike
// wc -l, which reads every piece into the same small buffer, it pays for fresh memory.
//
//   readfloor FILE
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdint>
#include <cstdio>

namespace {

uint64_t countLf(const char* p, size_t n) {
    uint64_t count = 0;
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i lfs = _mm_set1_epi8('\n');
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        count += static_cast<uint64_t>(
            __builtin_popcount(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lfs)))));
    }
#endif
    for (; i < n; ++i) count += p[i] == '\n' ? 1 : 0;
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: readfloor FILE\n");
        return 2;
    }
    const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    constexpr size_t kHuge = size_t{2} << 20;
    constexpr size_t kPiece = size_t{256} << 10;
    const size_t size = static_cast<size_t>(st.st_size);
    const size_t rounded = (size + kHuge - 1) & ~(kHuge - 1);
    void* m = ::mmap(nullptr, rounded + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) {
        std::perror("mmap");
        return 1;
    }
    char* buffer =
        reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(m) + kHuge - 1) & ~uintptr_t{kHuge - 1});
    ::madvise(buffer, rounded, MADV_HUGEPAGE);
    uint64_t lines = 0;
    size_t used = 0;
    while (used < size) {
        const ssize_t n = ::read(fd, buffer + used, size - used < kPiece ? size - used : kPiece);
        if (n < 0) {
            std::perror(argv[1]);
            return 1;
        }
        if (n == 0) break;
        lines += countLf(buffer + used, static_cast<size_t>(n));
        used += static_cast<size_t>(n);
    }
    std::printf("%llu\n", static_cast<unsigned long long>(lines));
    return 0;
}
