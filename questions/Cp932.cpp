#include "questions/Cp932.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace questions {

namespace {

// "CP932", not "SHIFT_JIS": only this table keeps 0x5C as backslash, maps 0x8160 to the
// full-width tilde and knows the NEC and IBM extensions that Windows files contain.
constexpr const char* kCodePage = "CP932";
constexpr const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD
// Input slice sizes (see convert()). Decoding rejects bad bytes in glibc's first stage, where
// a rejection is cheap, so its slices are large; encoding rejects characters CP932 lacks in
// the second stage, where small slices keep each rejection cheap, at no cost to clean text.
constexpr size_t kDecodeSlice = 1 << 16;
constexpr size_t kEncodeSlice = 256;

bool isAscii(std::string_view s) {
    for (unsigned char c : s) {
        if (c >= 0x80) return false;
    }
    return true;
}

// One converter per direction and thread, opened on first use; opening one costs more
// than converting a short caption.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }
    void reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t cd_;
};

Converter& decoder() {
    thread_local Converter c("UTF-8", kCodePage);
    return c;
}

Converter& encoder() {
    thread_local Converter c(kCodePage, "UTF-8");
    return c;
}

// Length of the well-formed UTF-8 sequence at the start of s, or 0 when it is not one.
size_t utf8SequenceLength(std::string_view s) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const auto cont = [&](size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        if (c == 0xE0 && b(1) < 0xA0) return 0;   // overlong
        if (c == 0xED && b(1) >= 0xA0) return 0;  // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        if (c == 0xF0 && b(1) < 0x90) return 0;   // overlong
        if (c == 0xF4 && b(1) >= 0x90) return 0;  // beyond U+10FFFF
        return 4;
    }
    return 0;
}

// What to do at a sequence the converter cannot take: the text to put out in its place and
// how many input bytes it stands for.
struct Replacement {
    std::string_view text;
    size_t skip;
};

// Runs the converter over the input; at each sequence it rejects, onBad(rest) says what
// replaces it, and the converter is reset before going on.
//
// The input goes to iconv in slices of at most `slice` bytes. glibc converts in two stages,
// and a character the second stage rejects costs time in proportion to the input handed to
// that call: given whole texts, each rejected character cost several microseconds. A slice
// may end inside a character; iconv then leaves that character for the next slice.
template <typename OnBad>
std::string convert(Converter& cv, std::string_view input, size_t factor, size_t slice, OnBad onBad) {
    std::string out;
    // A small output buffer made big files many times slower; about three bytes out per
    // byte in fits nearly every text in one go.
    out.resize(input.size() * factor + 16);
    size_t used = 0;
    char* in = const_cast<char*>(input.data());
    char* const end = in + input.size();
    cv.reset();
    while (in < end) {
        const size_t inTotal = static_cast<size_t>(end - in);
        size_t inLeft = std::min(inTotal, slice);
        const bool last = inLeft == inTotal;
        char* dst = out.data() + used;
        size_t outLeft = out.size() - used;
        const size_t r = iconv(cv.get(), &in, &inLeft, &dst, &outLeft);
        used = out.size() - outLeft;
        if (r != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) {
            out.resize(out.size() * 2 + 16);
        } else if (errno == EINVAL && !last) {
            // The slice cut a character in two; the next slice starts with it.
        } else {
            // EILSEQ, or EINVAL for a sequence cut off at the very end: replace and go on.
            const Replacement rep = onBad(std::string_view(in, static_cast<size_t>(end - in)));
            if (out.size() - used < rep.text.size()) out.resize(out.size() * 2 + 16);
            std::memcpy(out.data() + used, rep.text.data(), rep.text.size());
            used += rep.text.size();
            in += rep.skip;
            cv.reset();
        }
    }
    out.resize(used);
    return out;
}

}  // namespace

std::string cp932ToUtf8(std::string_view bytes) {
    if (isAscii(bytes)) return std::string(bytes);
    Converter& cv = decoder();
    if (!cv.ok()) {
        // Without the conversion module every non-ASCII byte is unreadable, never fatal.
        std::string out;
        for (unsigned char c : bytes) {
            if (c < 0x80) out += static_cast<char>(c);
            else out += kReplacement;
        }
        return out;
    }
    return convert(cv, bytes, 3, kDecodeSlice, [](std::string_view) {
        return Replacement{std::string_view(kReplacement, 3), 1};
    });
}

std::string utf8ToCp932(std::string_view utf8, size_t& unmapped) {
    if (isAscii(utf8)) return std::string(utf8);
    Converter& cv = encoder();
    if (!cv.ok()) {
        std::string out;
        for (size_t i = 0; i < utf8.size();) {
            const size_t n = utf8SequenceLength(utf8.substr(i));
            if (n == 1) {
                out += utf8[i];
            } else {
                out += '?';
                ++unmapped;
            }
            i += n == 0 ? 1 : n;
        }
        return out;
    }
    return convert(cv, utf8, 1, kEncodeSlice, [&unmapped](std::string_view rest) {
        // A character CP932 lacks is one "?"; a broken sequence is one "?" per byte.
        const size_t n = utf8SequenceLength(rest);
        ++unmapped;
        return Replacement{"?", n == 0 ? size_t{1} : n};
    });
}

std::string utf8ToCp932(std::string_view utf8) {
    size_t unmapped = 0;
    return utf8ToCp932(utf8, unmapped);
}

namespace {

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace

const std::string& sj(const char* utf8) {
    // Function-local statics: sj() may run while other globals are being constructed.
    static std::mutex mutex;
    static std::unordered_map<std::string, std::string, StringHash, std::equal_to<>> cache;
    const std::string_view key(utf8 ? utf8 : "");
    std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(std::string(key), utf8ToCp932(key)).first;
    // Elements of an unordered_map stay where they are when it grows.
    return it->second;
}

}  // namespace questions
