// Telling UTF-8 from Shift-JIS, on any bytes: the verdict is the same whole and in pieces, it
// agrees with decoding the text code point by code point, a broken text breaks where decoding
// first fails, and UTF-8 the detector accepts converts to CP932 that decodes cleanly.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "questions/Cp932.h"
#include "questions/Utf8Detect.h"

using questions::Utf8Verdict;

namespace {

// Decodes one code point the long way: the bits, then the rules (shortest form, no
// surrogates, nothing past U+10FFFF). Returns its length, or 0 when the bytes are no character.
size_t decodeOne(std::string_view s) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    size_t n;
    uint32_t cp;
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
    } else return 0;
    if (s.size() < n) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(k) & 0x3F);
    }
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// Where decoding fails (npos: it does not), and whether a character of several bytes was met.
size_t firstFailure(std::string_view s, bool& multibyte) {
    multibyte = false;
    for (size_t i = 0; i < s.size();) {
        const size_t n = decodeOne(s.substr(i));
        if (n == 0) return i;
        if (n > 1) multibyte = true;
        i += n;
    }
    return std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    const Utf8Verdict whole = questions::DetectUtf8(in);

    // In pieces: cut where the first byte says, and again a byte at a time for short texts.
    questions::Utf8Scanner two;
    const size_t cut = size > 0 ? data[0] % (size + 1) : 0;
    two.Feed(in.substr(0, cut));
    two.Feed(in.substr(cut));
    if (two.Finish() != whole) abort();
    if (size <= 64) {
        questions::Utf8Scanner bytes;
        for (size_t i = 0; i < size; ++i) bytes.Feed(in.substr(i, 1));
        if (bytes.Finish() != whole) abort();
    }

    bool multibyte = false;
    const size_t failure = firstFailure(in, multibyte);
    const bool bom = in.substr(0, 3) == questions::kUtf8Bom;
    Utf8Verdict expected;
    if (bom)
        expected = failure == std::string_view::npos ? Utf8Verdict::Utf8WithBom : Utf8Verdict::BrokenUtf8;
    else expected = failure == std::string_view::npos && multibyte ? Utf8Verdict::Utf8 : Utf8Verdict::NotUtf8;
    if (whole != expected) abort();
    if (failure != std::string_view::npos && two.InvalidAt() != failure) abort();

    if (questions::IsUtf8(whole) && whole != Utf8Verdict::BrokenUtf8) {
        size_t unmapped = 0;
        const std::string cp932 = questions::utf8ToCp932(in, unmapped);
        if (questions::cp932ToUtf8(cp932).find("\xEF\xBF\xBD") != std::string::npos) abort();
        if (unmapped > size) abort();
    }
    return 0;
}
