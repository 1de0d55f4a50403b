// Question files read from and written to CSV files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "questions/Cp932.h"
#include "questions/Errors.h"
#include "questions/QuestionCsv.h"
#include "support/Files.h"
#include "support/Lines.h"

using questions::FilePath;
using questions::sj;

namespace {

// A folder of its own for each file, in this test program's own temporary folder: ctest
// runs several of these programs at once.
std::string tempPath(const std::string& name) { return TempDir() + "/" + name; }

// Binary mode keeps CR LF and lone breaks as given, and a std::string can carry NUL bytes. The
// stream closes when the function returns, so the file is complete before the caller hands the
// path on.
std::string written(const std::string& name, const std::string& bytes) {
    const std::string path = tempPath(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return path;
}

// Reads without translating line ends. A missing or empty file gives an empty string.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A new file's header titled `title`, then the records.
Lines withHeader(const std::string& title, const std::vector<Lines>& records) {
    // Seven header lines, the title and six empty ones, so the first record starts at index 7.
    Lines lines = {title, "", "", "", "", "", ""};
    for (const Lines& r : records) lines.insert(lines.end(), r.begin(), r.end());
    return lines;
}

// Lets expected fields be written as readable UTF-8 while the comparison uses the CP932 bytes that
// the list holds.
Lines S(std::initializer_list<const char*> utf8) {
    Lines out;
    for (const char* u : utf8) out.push_back(sj(u));
    return out;
}

struct ImportCase {
    const char* name;
    std::string file;  // the file's name: the title comes from it
    std::string bytes;
    Lines lines;
    // Row numbers count from 1 and include empty rows: in ShortAndLongRows the row after the empty
    // one is 5, not 4.
    std::vector<int64_t> shortRows, longRows;
    // How many characters became a question mark. In the case with "café" and an emoji it is 2;
    // the wave dash there has a CP932 code and does not count.
    size_t unmapped;
    // False for a file of plain ASCII without a mark, where both encodings would give the same
    // text.
    bool utf8;
};
void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.name; }

class CsvImport : public testing::TestWithParam<ImportCase> {};

TEST_P(CsvImport, MakesTheQuestionFilesLines) {
    const ImportCase& c = GetParam();
    const questions::CsvImport got =
        questions::ReadQuestionCsv(FilePath::FromNative(written(c.file, c.bytes)));
    EXPECT_EQ(linesOf(got.lines), c.lines);
    // Each record takes six lines after the seven of the header: the case with four records has 31
    // lines, and (31 - 7) / 6 is 4.
    EXPECT_EQ(got.records, (static_cast<int>(c.lines.size()) - 7) / 6);
    EXPECT_EQ(got.shortRows, c.shortRows);
    EXPECT_EQ(got.longRows, c.longRows);
    EXPECT_EQ(got.unmapped, c.unmapped);
    EXPECT_EQ(got.utf8, c.utf8);
}

// A first row of column names is dropped, whether Japanese, English, spaced or with full-width
// digits. Inside quotes a doubled quote stands for one, and a line break becomes a slash, with CR
// LF counted once: "3\n4\r5" gives "3/4/5". In the tab-separated case a comma is ordinary text.
// Short rows are filled with empty fields to six and noted. A row is noted as long only if a field
// beyond the sixth holds something. Empty rows make no record.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvImport,
    testing::Values(
        ImportCase{"ShiftJisWithNameRow",
                   "果物.csv",
                   sj("ヒント,問題,正答,誤答1,誤答2,誤答3\r\n果物,りんごは？,apple,orange,grape,peach\r\n"),
                   withHeader(sj("果物"), {S({"果物", "りんごは？", "apple", "orange", "grape", "peach"})}),
                   {},
                   {},
                   0,
                   false},
        ImportCase{"ShiftJisHalfWidthKatakana",
                   "kana.CSV",
                   sj("ｱ,ｲ,ｳ,ｴ,ｵ,ﾄｳ\r\n"),
                   withHeader("kana", {S({"ｱ", "ｲ", "ｳ", "ｴ", "ｵ", "ﾄｳ"})}),
                   {},
                   {},
                   0,
                   false},
        ImportCase{"Utf8WithMarkQuotesAndBreaks",
                   "marked.csv",
                   "\xEF\xBB\xBFhint,question,answer,wrong 1,wrong 2,wrong 3\r\n"
                   "\"a,b\",\"say \"\"hi\"\"\",\"two\r\nlines\",\"3\n4\r5\",/,\"\"\r\n",
                   withHeader("marked", {{"a,b", "say \"hi\"", "two/lines", "3/4/5", "/", ""}}),
                   {},
                   {},
                   0,
                   true},
        ImportCase{"Utf8WithoutMarkOutsideShiftJis",
                   "u.csv",
                   "犬,dogは？,犬,猫〜,café,😀\n",
                   withHeader("u", {{sj("犬"), sj("dogは？"), sj("犬"), sj("猫") + "\x81\x60", "caf?", "?"}}),
                   {},
                   {},
                   2,
                   true},
        ImportCase{"TabSeparatedWithEditorLabels",
                   "tab.csv",
                   "ヒント\t問 題\t正 答\t誤答１\t誤答２\t誤答３\nh\tq, with comma\tc\tw1\tw2\tw3\n",
                   withHeader("tab", {{"h", "q, with comma", "c", "w1", "w2", "w3"}}),
                   {},
                   {},
                   0,
                   true},
        // Rows 1 and 5 are short; row 2 has a seventh field that is left out; row 3's extra
        // fields are empty and lose nothing; row 4 is an empty line.
        ImportCase{"ShortAndLongRows",
                   "rows.csv",
                   "h1,q1,c1\r\nh2,q2,c2,w,w,w,extra\r\nh3,q3,c3,w,w,w,,\r\n\r\nh5,q5,c5,w,w\r\n",
                   withHeader("rows", {{"h1", "q1", "c1", "", "", ""},
                                       {"h2", "q2", "c2", "w", "w", "w"},
                                       {"h3", "q3", "c3", "w", "w", "w"},
                                       {"h5", "q5", "c5", "w", "w", ""}}),
                   {1, 5},
                   {2},
                   0,
                   false},
        // Two known names are not enough to take a row of data for names, and only the
        // first row can be one.
        ImportCase{"NoNameRow",
                   "plain.csv",
                   "hint,question,x,y,z,w\nHint,Question,Answer,Wrong1,Wrong2,Wrong3",
                   withHeader("plain", {{"hint", "question", "x", "y", "z", "w"},
                                        {"Hint", "Question", "Answer", "Wrong1", "Wrong2", "Wrong3"}}),
                   {},
                   {},
                   0,
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    // A std::string, because some cases contain NUL bytes and need their length given explicitly.
    std::string bytes;
    const char* message;  // after "ﾌｧｲﾙ <path>"
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class CsvImportFails : public testing::TestWithParam<BadCase> {};

TEST_P(CsvImportFails, NamesTheFileAndTheRow) {
    const BadCase& c = GetParam();
    const std::string path = written("bad.csv", c.bytes);
    try {
        questions::ReadQuestionCsv(FilePath::FromNative(path));
        FAIL() << "no error";
    } catch (const questions::EFileFormatError& e) {
        // The path is put in unconverted, so this comparison relies on a temporary folder with an
        // ASCII path.
        EXPECT_EQ(std::string(e.what()), sj("ﾌｧｲﾙ ") + path + sj(c.message));
    }
}

// Rows are counted as records, not as lines of text: in ShiftJisAfterUtf8Mark the quoted break
// belongs to row 2, so the bad bytes on the fourth line are in row 3. An unclosed quote is
// reported at the row where it opened. If the open field first grows past 64 KB, the length error
// comes instead. In Binary the two line ends before the first NUL put it in row 3. A file with
// column names alone counts as having no questions.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvImportFails,
    testing::Values(BadCase{"Empty", "", " には問題がありません"},
                    BadCase{"OnlyNames", "ヒント,問題,正答,誤答1,誤答2,誤答3\r\n", " には問題がありません"},
                    BadCase{"OnlyEmptyLines", "\r\n\n\r\n", " には問題がありません"},
                    BadCase{"UnterminatedQuote", "a,b,c,d,e,f\r\ng,\"h\r\ni,j\r\n",
                            " の 2 行目: 引用符 (\") で始まる項目が閉じられていません"},
                    BadCase{"Binary", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),
                            " の 3 行目: NUL 文字があります。ﾃｷｽﾄﾌｧｲﾙではありません"},
                    BadCase{"OneMegabyteField", "a,b\r\nc," + std::string(1 << 20, 'x') + "\r\n",
                            " の 2 行目: 項目が長すぎます (64 KB まで)"},
                    BadCase{"QuoteLeftOpenOnABigFile", "\"" + std::string(1 << 20, 'x'),
                            " の 1 行目: 項目が長すぎます (64 KB まで)"},
                    BadCase{"ShiftJisAfterUtf8Mark",
                            "\xEF\xBB\xBF"
                            "a,b\r\n\"q\r\n\",x\r\n" +
                                sj("漢字,y\r\n"),
                            " の 3 行目: UTF-8 として正しくないﾊﾞｲﾄがあります"},
                    BadCase{"Utf16",
                            std::string("\xFF\xFE"
                                        "a\0,\0b\0",
                                        8),
                            " は UTF-16 で書かれています。UTF-8 か Shift-JIS で保存してください"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsvImportOpen, AFileThatCannotBeReadIsTheUsualError) {
    const std::string path = tempPath("missing.csv");
    EXPECT_THROW(questions::ReadQuestionCsv(FilePath::FromNative(path)), questions::EFOpenError);
    // A folder must give the open error too, not a complaint about the format.
    EXPECT_THROW(questions::ReadQuestionCsv(FilePath::FromNative(TempDir())), questions::EFOpenError);
}

TEST(CsvFileName, ByExtensionInAnyCase) {
    EXPECT_TRUE(questions::IsCsvFileName(FilePath::FromNative("/a/b.csv")));
    EXPECT_TRUE(questions::IsCsvFileName(FilePath::FromNative("B.CsV")));
    EXPECT_FALSE(questions::IsCsvFileName(FilePath::FromNative("/a/b.kqb")));
    EXPECT_FALSE(questions::IsCsvFileName(FilePath::FromNative("/a/csv")));
    // Only the last part of the path counts; an extension on a folder does not make the file a CSV
    // file.
    EXPECT_FALSE(questions::IsCsvFileName(FilePath::FromNative("/a.csv/b")));
    // Only the last extension is removed, so ".v2" stays. The name has a wave dash and the
    // expected title a full-width tilde; both become the same CP932 bytes.
    EXPECT_EQ(questions::TitleFromFileName(FilePath::FromNative("/home/u/単語〜帳.v2.csv")),
              sj("単語～帳.v2"));
    // A leading dot does not start an extension, so the whole name becomes the title.
    EXPECT_EQ(questions::TitleFromFileName(FilePath::FromNative("/home/u/.csv")), ".csv");
}

// ---- writing -------------------------------------------------------------------------------------

TEST(CsvExport, WritesTheRecordsAfterTheNames) {
    // Header lines are not part of a table; a last group cut short is a shorter row.
    const questions::LineList list = listOf({"Title", "12", sj("ＭＳ 明朝"), "10", "R", "", "", "h", "q/2",
                                             "c,1", "say \"x\"", "", " w", sj("ヒント"), sj("問題")});
    // Starts at a value the call must overwrite, so a count that is added to or left unset is
    // noticed.
    size_t unreadable = 99;
    // Fields with a comma, a quote or a leading blank are quoted, and an empty field is written as
    // nothing. The slash stays a slash: the export does not turn it back into a line break. The
    // last group has two lines, so its row has two fields and no padding.
    EXPECT_EQ(questions::QuestionCsvText(list, unreadable),
              "\xEF\xBB\xBFヒント,問題,正答,誤答1,誤答2,誤答3\r\n"
              "h,q/2,\"c,1\",\"say \"\"x\"\"\",,\" w\"\r\n"
              "ヒント,問題\r\n");
    EXPECT_EQ(unreadable, 0u);
    // Seven empty header lines, then one record with an invalid byte and a lead byte that lacks
    // its second. Each becomes U+FFFD and counts once, which makes 2.
    const questions::LineList bad = listOf({"", "", "", "", "", "", "", "a\xFF", "\x82", "", "", "", ""});
    EXPECT_EQ(questions::QuestionCsvText(bad, unreadable),
              "\xEF\xBB\xBFヒント,問題,正答,誤答1,誤答2,誤答3\r\na\xEF\xBF\xBD,\xEF\xBF\xBD,,,,\r\n");
    EXPECT_EQ(unreadable, 2u);
}

// ---- round trip ------------------------------------------------------------------------------------

// Second codes: characters CP932 holds twice (NEC's copies of JIS row 2 signs, the IBM kanji
// NEC placed in rows ED and EE, the IBM copies of NEC's Roman numerals and signs). Unicode has
// one code point for each, which goes back to the character's first code, as Windows does.
bool isSecondCode(unsigned code) {
    // The code is the lead byte times 256 plus the trail byte. The range from 0xED40 to 0xEEFC
    // also spans pairs that are no characters, so callers ask isCharacter() first.
    return (code >= 0x8790 && code <= 0x8792) || (code >= 0x8795 && code <= 0x8797) ||
           (code >= 0x879A && code <= 0x879C) || (code >= 0xED40 && code <= 0xEEFC) ||
           (code >= 0xFA4A && code <= 0xFA54) || (code >= 0xFA58 && code <= 0xFA5B);
}

// Decoding puts U+FFFD where bytes cannot be read, so its absence means that the whole string was
// readable.
bool isCharacter(const std::string& cp932) {
    const std::string u = questions::cp932ToUtf8(cp932);
    return u.find("\xEF\xBF\xBD") == std::string::npos;
}

TEST(CsvRoundTrip, EveryShiftJisCharacterComesBack) {
    // Characters in the first list must come back with the same bytes, those in the second with
    // the other code of the same character.
    std::vector<std::string> once, twice;
    // Printable ASCII, with the tab added below. CR, LF and NUL are left out because they end a
    // line or the text and cannot be part of one.
    for (int c = 0x20; c < 0x7F; ++c) once.push_back(std::string(1, static_cast<char>(c)));
    once.push_back("\t");
    for (int c = 0xA1; c <= 0xDF; ++c) once.push_back(std::string(1, static_cast<char>(c)));
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        // Bytes from 0xA1 to 0xDF are half-width katakana on their own, added above, and 0xA0
        // starts no pair.
        if (lead >= 0xA0 && lead <= 0xDF) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            // Braces build a string of these two bytes; parentheses would mean a count and a fill
            // character.
            const std::string ch{static_cast<char>(lead), static_cast<char>(trail)};
            if (!isCharacter(ch)) continue;
            (isSecondCode(lead << 8 | trail) ? twice : once).push_back(ch);
        }
    }
    // The ranges in isSecondCode() give 9 + 374 + 15 characters. Without these two checks, a
    // decoder that rejected too much would shrink the lists and the test would still pass.
    ASSERT_EQ(twice.size(), 398u);
    ASSERT_GT(once.size(), 9300u);

    // Lines of 40 characters each, then one line for each character held twice.
    Lines lines = {"Every character", "12", "", "", "", "", ""};
    // Full lines hold 40 characters and the last one what remains. The first contains a quote and
    // a comma, so the writer's quoting is tested as well.
    for (size_t i = 0; i < once.size(); i += 40) {
        std::string line;
        for (size_t k = i; k < once.size() && k < i + 40; ++k) line += once[k];
        lines.push_back(line);
    }
    // Marks where the expectation changes: lines before it must return unchanged, those from here
    // on with other bytes.
    const size_t firstTwice = lines.size();
    lines.insert(lines.end(), twice.begin(), twice.end());
    while ((lines.size() - 7) % 6 != 0) lines.push_back("/");

    const std::string path = tempPath("every-character.csv");
    // The lines now fill whole records, since slashes complete the last group. Otherwise the file
    // would end in a short row and the check for short rows below would fail.
    EXPECT_EQ(questions::SaveQuestionCsv(listOf(lines), FilePath::FromNative(path)), 0u);
    const questions::CsvImport back = questions::ReadQuestionCsv(FilePath::FromNative(path));
    EXPECT_EQ(back.unmapped, 0u);
    EXPECT_TRUE(back.shortRows.empty() && back.longRows.empty());
    const Lines got = linesOf(back.lines);
    // Stops the test on a mismatch, because the loops below index both lists with the same
    // numbers.
    ASSERT_EQ(got.size(), lines.size());
    // Starts after the header, which a CSV file does not carry: the title read back comes from the
    // file's name.
    for (size_t i = 7; i < firstTwice; ++i) EXPECT_EQ(got[i], lines[i]) << "line " << i;
    for (size_t i = firstTwice; i < firstTwice + twice.size(); ++i) {
        // The bytes must differ while the Unicode text is equal. Checking only the text would miss
        // a second code that came back as itself.
        EXPECT_NE(got[i], lines[i]) << "line " << i;
        EXPECT_EQ(questions::cp932ToUtf8(got[i]), questions::cp932ToUtf8(lines[i])) << "line " << i;
    }
    // The file written is what a spreadsheet reads: UTF-8 with its mark.
    EXPECT_EQ(fileBytes(path).rfind("\xEF\xBB\xBF", 0), 0u);
}

}  // namespace
