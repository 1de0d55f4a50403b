#include "questions/Utf8Detect.h"

#include <cstring>

namespace questions {

namespace {

// The length of the well-formed character of two to four bytes at p (at least four bytes are
// readable there), or 0. The ranges of the second byte rule out overlong forms, surrogates
// and code points past U+10FFFF.
inline size_t wholeCharacter(const unsigned char* p) {
    const unsigned char c = p[0];
    const auto cont = [](unsigned char b) { return (b & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF) return cont(p[1]) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        return p[1] >= lo && p[1] <= hi && cont(p[2]) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const unsigned char lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        return p[1] >= lo && p[1] <= hi && cont(p[2]) && cont(p[3]) ? 4 : 0;
    }
    return 0;
}

}  // namespace

void Utf8Scanner::Feed(std::string_view piece) {
    const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
    const size_t n = piece.size();
    for (size_t k = 0; k < n && offset_ + k < 3; ++k) head_[offset_ + k] = p[k];
    size_t i = 0;
    while (i < n && !invalid_) {
        if (need_ == 0) {
            // Most text is ASCII between its characters: eight bytes at a time while it is.
            while (i + 8 <= n) {
                uint64_t w;
                std::memcpy(&w, p + i, 8);
                if ((w & 0x8080808080808080u) != 0) break;
                i += 8;
            }
            while (i < n && p[i] < 0x80) ++i;
            if (i == n) break;
            multibyte_ = true;
            // Whole characters inside the piece are checked in one go; the byte-by-byte steps
            // below are for a character cut by the end of the piece.
            if (i + 4 <= n) {
                const size_t len = wholeCharacter(p + i);
                if (len == 0) {
                    fail(offset_ + i);
                    break;
                }
                i += len;
                continue;
            }
            const unsigned char c = p[i];
            seqStart_ = offset_ + i;
            lo_ = 0x80;
            hi_ = 0xBF;
            // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8: the
            // second byte's range excludes them.
            if (c >= 0xC2 && c <= 0xDF) {
                need_ = 1;
            } else if (c >= 0xE0 && c <= 0xEF) {
                need_ = 2;
                if (c == 0xE0) lo_ = 0xA0;
                if (c == 0xED) hi_ = 0x9F;
            } else if (c >= 0xF0 && c <= 0xF4) {
                need_ = 3;
                if (c == 0xF0) lo_ = 0x90;
                if (c == 0xF4) hi_ = 0x8F;
            } else {
                fail(seqStart_);
                break;
            }
            ++i;
        } else {
            const unsigned char c = p[i];
            if (c < lo_ || c > hi_) {
                fail(seqStart_);
                break;
            }
            lo_ = 0x80;
            hi_ = 0xBF;
            --need_;
            ++i;
        }
    }
    offset_ += n;
}

Utf8Verdict Utf8Scanner::Finish() {
    if (!invalid_ && need_ > 0) fail(seqStart_);
    const bool bom = offset_ >= 3 && std::memcmp(head_, kUtf8Bom.data(), 3) == 0;
    if (bom) return invalid_ ? Utf8Verdict::BrokenUtf8 : Utf8Verdict::Utf8WithBom;
    return !invalid_ && multibyte_ ? Utf8Verdict::Utf8 : Utf8Verdict::NotUtf8;
}

Utf8Verdict DetectUtf8(std::string_view text) {
    Utf8Scanner s;
    s.Feed(text);
    return s.Finish();
}

}  // namespace questions
