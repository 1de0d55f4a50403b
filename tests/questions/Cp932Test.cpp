/*
 * Checks the conversion between CP932 bytes and UTF-8 in both directions, and the cached strings
 * that sj() hands out. Two tables of cases each drive one parameterized test, one table per
 * direction; the plain tests after them cover a round trip, long texts and the cache. What cannot
 * be converted is marked differently each way: decoding puts U+FFFD (EF BF BD) in its place,
 * encoding puts "?". The readable Japanese literals are UTF-8 bytes only if the compiler takes
 * this source as UTF-8.
 */
#include "questions/Cp932.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using questions::cp932ToUtf8;
using questions::sj;
using questions::utf8ToCp932;

namespace {

// The name becomes part of the test's name, so within its table it must be unique and hold only
// letters, digits and underscores, as GoogleTest demands.
struct DecodeCase {
    const char* name;
    std::string cp932;
    std::string utf8;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of a dump of the
// object's bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class Cp932Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Cp932Decode, GivesUtf8) { EXPECT_EQ(cp932ToUtf8(GetParam().cp932), GetParam().utf8); }

// A literal is split after an escape when the next character is a hex digit: "\xFFB" would be read
// as one escape too large for a char. A lead byte with a bad trail costs one mark and the trail is
// read again, so 81 20 78 gives U+FFFD, a blank and "x".
INSTANTIATE_TEST_SUITE_P(
    Cases, Cp932Decode,
    testing::Values(DecodeCase{"Ascii", "abc /\r\n", "abc /\r\n"},
                    // Windows files use 0x5C as backslash, not yen; 0x8160 is the full-width tilde.
                    DecodeCase{"BackslashStaysBackslash", "C:\\a\x88\x9f", "C:\\a\xE4\xBA\x9C"},  // 亜
                    DecodeCase{"WaveDashIsFullWidthTilde", "\x81\x60", "\xEF\xBD\x9E"},
                    DecodeCase{"NecCircledDigit", "\x87\x40", "\xE2\x91\xA0"},  // ①
                    DecodeCase{"HalfWidthKatakana", "\xD8\xBD\xC4", "\xEF\xBE\x98\xEF\xBD\xBD\xEF\xBE\x84"},
                    DecodeCase{"InvalidByteThenGoesOn",
                               "A\xFF"
                               "B",
                               "A\xEF\xBF\xBD"
                               "B"},
                    DecodeCase{"LeadByteWithBadTrailSkipsOnlyLead", "\x81 x", "\xEF\xBF\xBD x"},
                    DecodeCase{"LeadByteCutOffAtEnd", "ab\x82", "ab\xEF\xBF\xBD"},
                    DecodeCase{"OnlyInvalidBytes", "\xFF\xFF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
                    DecodeCase{"KanjiAfterInvalidByte", "\xFF\x82\xA0", "\xEF\xBF\xBD\xE3\x81\x82"}),  // あ
    [](const auto& info) { return std::string(info.param.name); });

struct EncodeCase {
    const char* name;
    std::string utf8;
    std::string cp932;
};

void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.name; }

class Cp932Encode : public testing::TestWithParam<EncodeCase> {};

TEST_P(Cp932Encode, GivesCp932) { EXPECT_EQ(utf8ToCp932(GetParam().utf8), GetParam().cp932); }

INSTANTIATE_TEST_SUITE_P(Cases, Cp932Encode,
                         testing::Values(EncodeCase{"Circle", "○", "\x81\x9B"},
                                         EncodeCase{"Cross", "×", "\x81\x7E"},
                                         EncodeCase{"Triangle", "△", "\x81\xA2"},
                                         EncodeCase{"HalfWidthKatakana", "ﾘｽﾄ", "\xD8\xBD\xC4"},
                                         EncodeCase{"FullWidthTilde", "～", "\x81\x60"},
                                         EncodeCase{"Backslash", "a\\b", "a\\b"},
                                         EncodeCase{"LineBreaksKept", "一\r\n二\n", "\x88\xEA\r\n\x93\xF1\n"},
                                         EncodeCase{"UnmappableCharacterIsOneQuestionMark", "a😀b", "a?b"},
                                         EncodeCase{"UnmappableKanji", "𠮷", "?"},
                                         EncodeCase{"InvalidUtf8Byte",
                                                    "a\xFF"
                                                    "b",
                                                    "a?b"},
                                         EncodeCase{"CutOffSequenceAtEnd", "x\xE3\x81", "x??"}),
                         [](const auto& info) { return std::string(info.param.name); });

// CP932 holds some characters under two codes, so only the code the encoder prefers comes back
// unchanged. The NEC and IBM extension characters used here are of the preferred kind; adding
// others may break the comparison without any fault in decoding.
TEST(Cp932, RoundTripKeepsValidBytes) {
    const std::string bytes =
        "Title \x83\x65\x83\x58\x83\x67 \\ ~ \x87\x40\x87\x54 \xB1\xDF \x81\x60 \xFA\x40\r\n";
    const std::string utf8 = cp932ToUtf8(bytes);
    EXPECT_EQ(utf8.find("\xEF\xBF\xBD"), std::string::npos) << "every byte here is valid CP932";
    EXPECT_EQ(utf8ToCp932(utf8), bytes);
}

// Each replacement changes the length: FF grows from one byte to three when decoded, and U+FFFD
// shrinks from three to one when encoded. With 200000 of them, a converter that moved or rescanned
// the rest of the text at each one would take quadratic time.
TEST(Cp932, ManyReplacementsInLongText) {
    std::string bytes;
    std::string utf8;
    std::string unmappable;
    for (int i = 0; i < 200000; ++i) {
        bytes +=
            "\xFF"
            "a";
        utf8 +=
            "\xEF\xBF\xBD"
            "a";
        unmappable += "\xEF\xBF\xBD\xE5\x95\x8F";  // U+FFFD 問
    }
    EXPECT_EQ(cp932ToUtf8(bytes), utf8);
    std::string expected;
    for (int i = 0; i < 200000; ++i) expected += "?\x96\xE2";
    EXPECT_EQ(utf8ToCp932(unmappable), expected);
}

TEST(Cp932, CharacterAnywhereInLongText) {
    // Long texts are converted piecewise; a character must survive wherever a piece ends.
    std::vector<size_t> pads;
    for (size_t n = 0; n < 600; ++n) pads.push_back(n);
    // These pads lie around 4096 and 65536, likely sizes for a buffer. With 4095 letters in front,
    // 96 is the last byte before offset 4096 and its trail byte E2 the first one after it.
    for (size_t n = 4090; n < 4100; ++n) pads.push_back(n);
    for (size_t n = 65530; n < 65540; ++n) pads.push_back(n);
    for (size_t n : pads) {
        const std::string pad(n, 'a');
        const std::string bytes = pad + "\x96\xE2\x87\x40\x82";  // 問 ① and a cut-off lead byte
        const std::string utf8 = pad + "\xE5\x95\x8F\xE2\x91\xA0\xEF\xBF\xBD";
        ASSERT_EQ(cp932ToUtf8(bytes), utf8) << "pad " << n;
        // The way back is not the original bytes: the cut-off lead byte 82 was decoded to U+FFFD,
        // which encodes as "?".
        ASSERT_EQ(utf8ToCp932(utf8), pad + "\x96\xE2\x87\x40?") << "pad " << n;
        ASSERT_EQ(utf8ToCp932(pad + "\xE5\x95"), pad + "??") << "pad " << n;
    }
}

TEST(Cp932, SjGivesCachedCp932Bytes) {
    const std::string& first = sj("判定");
    EXPECT_EQ(first, "\x94\xBB\x92\xE8");
    // A different pointer with the same text gives the same bytes.
    std::string copy = "判定";
    // Compares addresses, not contents: the cache goes by the text, so a second request must
    // return the very string that the first one made.
    EXPECT_EQ(&sj(copy.c_str()), &first);
    EXPECT_EQ(sj("○"), "\x81\x9B");
    EXPECT_EQ(sj(""), "");
}

// sj() is meant for globals too: this runs before main and before the cache is touched.
const std::string& gStaticText = sj("×");

// The reference was bound before main and is read only now, after other calls may have added
// entries. The cache must therefore be ready on its first use, whatever the order in which source
// files are initialised, and must not move strings it has handed out.
TEST(Cp932, SjWorksDuringStaticInitialisation) { EXPECT_EQ(gStaticText, "\x81\x7E"); }

}  // namespace
