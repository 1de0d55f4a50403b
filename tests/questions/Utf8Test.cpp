// Telling UTF-8 question files from Shift-JIS ones, and converting the UTF-8 ones.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "questions/Cp932.h"
#include "questions/Errors.h"
#include "questions/Utf8Detect.h"
#include "questions/Utf8QuestionFile.h"
#include "support/Files.h"
#include "support/Lines.h"

using questions::FilePath;
using questions::sj;
using questions::Utf8Verdict;

namespace {

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string sample(const char* name) {
    return fileBytes(std::string(KIPTEST_TEST_DATA) + "/../../resources/samples/" + name);
}

struct DetectCase {
    const char* name;
    std::string bytes;
    Utf8Verdict verdict;
    uint64_t invalidAt = 0;  // where a broken text breaks
};
void PrintTo(const DetectCase& c, std::ostream* os) { *os << c.name; }

class Utf8Detect : public testing::TestWithParam<DetectCase> {};

// The whole text at once, and the same text fed a byte at a time as a file read in pieces
// may cut it: the verdict, and where a broken text breaks, are the same.
TEST_P(Utf8Detect, JudgesTheTextWholeAndInPieces) {
    const DetectCase& c = GetParam();
    ASSERT_FALSE(c.bytes.empty() && c.verdict != Utf8Verdict::NotUtf8);
    EXPECT_EQ(questions::DetectUtf8(c.bytes), c.verdict);
    questions::Utf8Scanner s;
    for (char b : c.bytes) s.Feed(std::string_view(&b, 1));
    EXPECT_EQ(s.Finish(), c.verdict);
    if (c.verdict == Utf8Verdict::BrokenUtf8) {
        EXPECT_EQ(s.InvalidAt(), c.invalidAt);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Detect,
    testing::Values(DetectCase{"Empty", "", Utf8Verdict::NotUtf8},
                    DetectCase{"PureAscii", "Title\r\n12\r\n\r\n10\r\n", Utf8Verdict::NotUtf8},
                    // Real Shift-JIS question files: never asked about.
                    DetectCase{"SampleFile", sample("sample.kqb"), Utf8Verdict::NotUtf8},
                    DetectCase{"MinchoSampleFile", sample("mincho.kqb"), Utf8Verdict::NotUtf8},
                    DetectCase{"ShortShiftJis", sj("あ"), Utf8Verdict::NotUtf8},
                    DetectCase{"ShiftJisKanjiLine", sj("英単語テスト\r\n"), Utf8Verdict::NotUtf8},
                    DetectCase{"ShiftJisHalfWidthKatakana", sj("ｱｲｳｴｵ"), Utf8Verdict::NotUtf8},
                    DetectCase{"ShiftJisHalfWidthVoiced", sj("ﾃﾞｰﾀ"), Utf8Verdict::NotUtf8},
                    DetectCase{"ShiftJisKanjiPairValidOnlyToTheThirdByte", sj("漾院"), Utf8Verdict::NotUtf8},
                    // Two half-width katakana that happen to be UTF-8 ("ﾄｳ" is C4 B3, "ĳ"): no rule can
                    // tell, which is why the user is asked.
                    DetectCase{"ShiftJisThatIsAlsoUtf8", sj("ﾄｳ"), Utf8Verdict::Utf8},
                    DetectCase{"Utf8Japanese", "英単語テスト\r\nりんご\r\n", Utf8Verdict::Utf8},
                    DetectCase{"Utf8OneCharacter", "あ", Utf8Verdict::Utf8},
                    DetectCase{"Utf8LatinInAscii", "coffee\r\ncafé\r\n", Utf8Verdict::Utf8},
                    DetectCase{"Utf8FourByte", "a😀b", Utf8Verdict::Utf8},
                    DetectCase{"Utf8HalfWidthKatakana", "ｱｲｳ", Utf8Verdict::Utf8},
                    DetectCase{"MarkThenAscii", "\xEF\xBB\xBFTitle\r\n", Utf8Verdict::Utf8WithBom},
                    DetectCase{"MarkAlone", "\xEF\xBB\xBF", Utf8Verdict::Utf8WithBom},
                    DetectCase{"MarkThenJapanese", "\xEF\xBB\xBF問題\r\n", Utf8Verdict::Utf8WithBom},
                    DetectCase{"MarkThenShiftJis",
                               "\xEF\xBB\xBF"
                               "ab\r\n" +
                                   sj("問題"),
                               Utf8Verdict::BrokenUtf8, 7},
                    DetectCase{"MarkThenCutOffCharacter", "\xEF\xBB\xBFx\xE3\x81", Utf8Verdict::BrokenUtf8,
                               4},
                    DetectCase{"Overlong", "a\xC0\x80", Utf8Verdict::NotUtf8},
                    DetectCase{"OverlongThreeBytes", "\xE0\x80\xAF", Utf8Verdict::NotUtf8},
                    DetectCase{"Surrogate", "\xED\xA0\x80", Utf8Verdict::NotUtf8},
                    DetectCase{"PastTheLastCodePoint", "\xF4\x90\x80\x80", Utf8Verdict::NotUtf8},
                    DetectCase{"CutOffAtTheEnd", "ok\xE3\x81", Utf8Verdict::NotUtf8},
                    DetectCase{"LineBreakInsideACharacter", "\xE3\r\n\x81\x82", Utf8Verdict::NotUtf8},
                    DetectCase{"EucJp", "\xA5\xC6\xA5\xB9\xA5\xC8", Utf8Verdict::NotUtf8},
                    DetectCase{"Latin1", "caf\xE9", Utf8Verdict::NotUtf8}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- question files --------------------------------------------------------------------------

class Utf8QuestionFileTest : public testing::Test {
protected:
    std::string Write(const std::string& bytes) {
        const std::string path = TempDir() + "/utf8-question-file.kqb";
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
        return path;
    }
};

TEST_F(Utf8QuestionFileTest, LoadingTellsUtf8FromWhatItKeeps) {
    // The file is read once, in pieces of 256 KiB, and the check sees what loading keeps:
    // nothing past a NUL decides anything, and a character may be cut between two pieces.
    const std::string piece(256 << 10, 'a');
    const std::string cut = piece.substr(1) + "問" + "\r\n";  // its 3 bytes across the edge
    const struct {
        const char* name;
        std::string bytes;
        Utf8Verdict verdict;
        int lines;
    } cases[] = {
        {"ASCII then a NUL, UTF-8 after it", std::string("abc\0", 4) + "問題", Utf8Verdict::NotUtf8, 1},
        {"UTF-8 then a NUL, a stray byte after it", "問題" + std::string("\0", 1) + "\xFF", Utf8Verdict::Utf8,
         1},
        {"Shift-JIS", sj("問題\r\n答え"), Utf8Verdict::NotUtf8, 2},
        {"a character across two pieces", cut + "x", Utf8Verdict::Utf8, 2},
        {"a stray byte in the second piece", cut + "\xFF", Utf8Verdict::NotUtf8, 2},
        {"a NUL in the second piece, a stray byte after it", cut + std::string("\0\xFF", 2),
         Utf8Verdict::Utf8, 1},
        {"the mark, then a stray byte far in", "\xEF\xBB\xBF" + piece + piece + "\xC3",
         Utf8Verdict::BrokenUtf8, 1},
    };
    for (const auto& c : cases) {
        questions::Utf8Scanner utf8;
        questions::LineList list;
        list.LoadFromFile(FilePath::FromNative(Write(c.bytes)), utf8);
        EXPECT_EQ(utf8.Finish(), c.verdict) << c.name;
        EXPECT_EQ(list.Count(), c.lines) << c.name;
    }
    // A file that cannot be read is reported as before, and the list keeps its lines.
    questions::Utf8Scanner utf8;
    questions::LineList list;
    list.SetText("kept");
    EXPECT_THROW(list.LoadFromFile(FilePath::FromNative(testing::TempDir() + "no-such-file.kqb"), utf8),
                 questions::EFOpenError);
    EXPECT_THROW(list.LoadFromFile(FilePath::FromNative(testing::TempDir()), utf8), questions::EFOpenError);
    EXPECT_EQ(list.Text(), "kept\r\n");
}

TEST_F(Utf8QuestionFileTest, ConvertsEveryLineAndCountsWhatShiftJisLacks) {
    const FilePath path = FilePath::FromNative("x.kqb");
    // The mark leaves line 0; é and the emoji have no Shift-JIS code; 〜 as Japanese input
    // methods here type it (U+301C) becomes the wave dash Windows files hold.
    questions::LineList list =
        listOf({"\xEF\xBB\xBF"
                "英単語",
                "12", "ＭＳ 明朝", "", "R", "", "", "ヒント", "café/😀", "正解〜", "a,b", "ｱｲｳ", "?"});
    EXPECT_EQ(questions::ConvertUtf8Lines(list, path), 2u);
    EXPECT_EQ(linesOf(list), (Lines{sj("英単語"), "12", sj("ＭＳ 明朝"), "", "R", "", "", sj("ヒント"),
                                    "caf?/?", sj("正解") + "\x81\x60", "a,b", sj("ｱｲｳ"), "?"}));
}

TEST_F(Utf8QuestionFileTest, BrokenTextNamesTheLineAndChangesNothing) {
    const Lines lines = {"\xEF\xBB\xBFok", "fine", "\x82\xA0 broken", "after"};
    questions::LineList list = listOf(lines);
    try {
        questions::ConvertUtf8Lines(list, FilePath::FromNative("/tmp/bad.kqb"));
        FAIL() << "no error";
    } catch (const questions::EFileFormatError& e) {
        EXPECT_EQ(std::string(e.what()),
                  sj("ﾌｧｲﾙ /tmp/bad.kqb の 3 行目: UTF-8 として正しくないﾊﾞｲﾄがあります"));
    }
    EXPECT_EQ(linesOf(list), lines);
}

}  // namespace
