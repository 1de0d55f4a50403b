// Damaged, odd and huge question files. Each is loaded through the Load button and opened in
// the editor: the lines are exactly what the text rules make of its bytes, the only errors
// are the ones those rules give, and the program goes on afterwards.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>

#include "test_quiz_support.h"

using namespace quiz;
namespace fs = std::filesystem;

namespace {

// A line as a failure message can show it: short, and with unprintable bytes in hex.
std::string Shown(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size() && i < 40; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    if (s.size() > 40) out += "... (" + std::to_string(s.size()) + " bytes)";
    return out;
}

// Compares a line list with the lines expected, naming the first difference only: some
// of these lists hold 600,000 lines or a line of a megabyte.
void ExpectLines(const questions::LineList& list, const Lines& expected) {
    ASSERT_EQ(list.Count(), static_cast<int>(expected.size()));
    for (int i = 0; i < list.Count(); ++i) {
        if (list.Get(i) != expected[static_cast<size_t>(i)]) {
            ADD_FAILURE() << "line " << i << " is \"" << Shown(list.Get(i)) << "\", expected \""
                          << Shown(expected[static_cast<size_t>(i)]) << "\"";
            return;
        }
    }
}

std::string Corpus(const std::string& name) { return std::string(KIPTEST_TEST_DATA) + "/bad/" + name; }

// Writes a file now (for the files too big to keep in the repository).
std::string Written(const std::string& name, const std::string& bytes) {
    const std::string path = TempDir() + "/" + name;
    WriteFile(path, bytes);
    return path;
}

const Lines kHeader = {"Header", "12", "", "8", "", "", ""};
const Lines kRecord1 = {"h1", "q1", "c1", "w1a", "w1b", "w1c"};
const Lines kRecord2 = {"h2", "q2", "c2", "w2a", "w2b", "w2c"};

Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One megabyte of double-byte characters with no line break.
std::string Megabyte() {
    std::string s;
    s.reserve(1 << 20);
    while (s.size() < (1u << 20)) s += "\x82\xA0\x82\xA2";  // あい
    return s;
}

// A set whose lines are random bytes: anything but NUL, CR and LF, valid Shift-JIS or not.
Lines BinaryRecords() {
    std::mt19937 gen(20261216);
    std::uniform_int_distribution<int> length(0, 40), byte(1, 255);
    Lines lines = {"", "", "", "6", "", "", ""};
    for (int i = 0; i < 7 + 6 * 12; ++i) {
        std::string line;
        for (int n = length(gen); n > 0; --n) {
            int b;
            do b = byte(gen);
            while (b == '\r' || b == '\n');
            line += static_cast<char>(b);
        }
        if (i == 3) continue;  // keep a time limit that a round can use
        if (i < 7) lines[static_cast<size_t>(i)] = line;
        else lines.push_back(line);
    }
    return lines;
}

struct BadFile {
    const char* name;
    std::function<std::string()> path;  // the committed file, or one written now
    std::function<Lines()> lines;       // what the text rules make of it
    int timeLimit;                      // for files of five lines or more
};
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

BadFile Committed(const char* file, Lines lines, int timeLimit = 0) {
    return {file, [file] { return Corpus(file); }, [lines] { return lines; }, timeLimit};
}

const std::vector<BadFile>& Cases() {
    static const std::vector<BadFile> cases = {
        Committed("empty.kqb", {}),
        Committed("one-line.kqb", {"Only a title"}),
        Committed("four-lines.kqb", {"Four", "12", "", "10"}),
        Committed("five-lines.kqb", {"Five", "14", S("ＭＳ 明朝"), "5", "R"}, 5),
        Committed("six-lines.kqb", {"Six", "9", "Arial", "3", "", "spare"}, 12),
        // Bytes 00 to FF: the NUL comes first and ends the text before any line.
        Committed("all-bytes.kqb", {}),
        // Bytes FF down to 00: CR (0D) and LF (0A) break it, the NUL ends it.
        Committed("all-bytes-reversed.kqb", {[] {
                                                 std::string s;
                                                 for (int b = 0xFF; b > 0x0D; --b) s += static_cast<char>(b);
                                                 return s;
                                             }(),
                                             "\x0C\x0B", "\x09\x08\x07\x06\x05\x04\x03\x02\x01"}),
        Committed("nul-in-line.kqb", kHeader + kRecord1 + Lines{"h2", "AB"}, 8),
        Committed("nul-after-break.kqb", kHeader + kRecord1, 8),
        Committed("sjis-invalid.kqb",
                  {"\x81\x20"
                   "bad\xFF\xFE",
                   "12", "\x85\x40", "6", "R", "\xA0", "\xFD\xFE\xFF", "\xEF\xFC", "\x82\xA0/\x87\x40",
                   "\x82", "\x82\xA0", "\x82\x20", "\x80", "", "\xF0\x40\xF9\xFC", "\xA6\xA7\xA8",
                   "\xA6\xA7\xA9", "\xDF\xDF", "\x7F"},
                  6),
        // Every line ends in a lead byte: the CR LF after it is still a line break.
        Committed("sjis-truncated.kqb",
                  {"Trunc\x81", "12\x82", "F\x9F", "7\xE0", "R\xEF", "\xFC", "\x81", "h\x81", "q\x82",
                   "c\x83", "w\x84", "w\x88", "w\xFC"},
                  7),
        Committed("lead-byte-at-end.kqb", kHeader + Lines{"h1", "q1", "c1", "w1", "w2", "w3\x83"}, 8),
        Committed("lf-only.kqb", kHeader + kRecord1 + kRecord2, 8),
        Committed("cr-only.kqb", kHeader + kRecord1 + kRecord2, 8),
        // CR LF, LF, CR, LF CR (an empty line between) and CR CR LF (likewise), no final break.
        Committed("mixed-breaks.kqb",
                  {"Mixed", "9", S("ＭＳ ゴシック"), "4", "R", "", "s6", "h1", "q1", "c1", "", "w2", "", "h2",
                   "q2/x", "c2", "w1", "w2", "w3"},
                  4),
        Committed("partial-record.kqb", kHeader + Lines{"h1", "q1", "c1"}, 8),
        Committed("utf8-bom.kqb",
                  Lines{"\xEF\xBB\xBF"
                        "Title",
                        "12", "", "10", "", "", ""} +
                      kRecord1,
                  10),

        {"one-megabyte-line", [] { return Written("one-megabyte-line.kqb", Megabyte()); },
         [] { return Lines{Megabyte()}; }, 0},
        {"one-megabyte-question",
         [] {
             return Written("one-megabyte-question.kqb",
                            Joined(kHeader + kRecord1 + Lines{"h2", Megabyte(), "c2", "w2a", "w2b", "w2c"}));
         },
         [] { return kHeader + kRecord1 + Lines{"h2", Megabyte(), "c2", "w2a", "w2b", "w2c"}; }, 8},
        {"binary-records", [] { return Written("binary-records.kqb", Joined(BinaryRecords())); },
         [] { return BinaryRecords(); }, 6},
        {"hundred-thousand-records", [] { return Written("many.kqb", Joined(NumberedSet(100000))); },
         [] { return NumberedSet(100000); }, 12},
    };
    return cases;
}

// The program goes on: a well-formed file loads and its first question can be answered.
void PlaysAGoodFileAfterwards() {
    fake().messages.clear();
    LoadLines(NumberedSet(3));
    Click(kiptestmain->BitBtn3);
    Answer(true);
    EXPECT_EQ(kiptestmain->GetCorrectCount(), 1);
    EXPECT_TRUE(fake().Errors().empty());
}

// Plays a whole round from the question on show: right answers and wrong ones in turn, one
// time-out and one hint. Which button is right is worked out from the record's lines, not
// from the captions, so a caption that lost or changed a byte shows up as a wrong verdict.
void PlayRoundFromTheQuestionOnShow() {
    Tkiptestmain& m = *kiptestmain;
    int correct = 0;
    int entries = 0;  // wrong answers and time-outs; right ones are not logged by default
    std::optional<std::string> firstWrongEntry;
    for (int q = 0; m.GetRoundOver() == 0; ++q) {
        ASSERT_LT(q, m.GetQuestionsPerRound()) << "the round does not end";
        const int cl = m.GetCurrentLine();
        const int pick = m.GetPickIndex();
        const std::string right = Line(cl + 2);
        const std::string hint = Line(cl);
        if (q == 2) {
            fake().messages.clear();
            Click(m.BitBtn4);
            ASSERT_EQ(fake().messages.size(), 1u);
            EXPECT_EQ(fake().messages[0].caption, S("ヒント"));
            EXPECT_EQ(fake().messages[0].text, hint);
        }
        if (q == 3) {
            for (int t = 0; t <= m.GetTimeLimit(); ++t) Tick(m.Timer1);
            EXPECT_EQ(m.Label5.Caption(), S("時間切れ"));
            ++entries;
            continue;
        }
        int press = (4 - pick % 4) % 4;  // the button with offset +2
        bool expectRight = true;
        if (q % 2 == 1) {
            for (int k = 0; k < 4; ++k) {
                const std::string& caption = Line(cl + 2 + (pick + k) % 4);
                if (caption != right) {
                    press = k;
                    expectRight = false;
                    if (!firstWrongEntry)
                        firstWrongEntry = std::to_string(entries + 1) + ". " + S("  ×  ") + caption + " -> " +
                                          right + "\r\n    " + hint + "\r\n";
                    break;
                }
            }
        }
        Click(*AnswerButtons()[static_cast<size_t>(press)]);
        if (expectRight) ++correct;
        else ++entries;
        ASSERT_EQ(m.GetCorrectCount(), correct) << "question " << q;
    }
    EXPECT_EQ(m.GetAnsweredCount(), m.GetQuestionsPerRound());
    EXPECT_TRUE(Form2->Visible());
    // Entries are numbered from 1 and carry the bytes of the lines.
    const std::string log = AnswerLog();
    EXPECT_EQ(log.rfind("1. ", 0), 0u) << Shown(log);
    if (firstWrongEntry) {
        EXPECT_NE(log.find(*firstWrongEntry), std::string::npos) << Shown(log);
    }
}

class BadFileTest : public WindowSetTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, LoadsByTheRulesAndTheQuizGoesOn) {
    const BadFile& c = GetParam();
    const std::string path = c.path();
    const Lines lines = c.lines();
    const int count = static_cast<int>(lines.size());
    Tkiptestmain& m = *kiptestmain;

    LoadPath(path);

    ExpectLines(*m.GetBank(), lines);
    EXPECT_EQ(m.Caption(), "KipTEST " + path);
    EXPECT_EQ(m.Label6.Caption(), std::to_string((count - 7) / 6));
    EXPECT_EQ(m.K.Caption(), count > 0 ? lines[0] : "KipKipTest");
    if (count < 5) {
        // The header reads stop at the first missing line, before Start is enabled.
        EXPECT_EQ(fake().Errors(), Lines{ListError(count == 0 ? 0 : 4)});
        EXPECT_FALSE(m.BitBtn3.Enabled());
        EXPECT_FALSE(m.BitBtn4.Enabled());
        EXPECT_EQ(m.Label8.Caption(), "Time");
    } else {
        EXPECT_TRUE(fake().Errors().empty());
        EXPECT_EQ(m.GetTimeLimit(), c.timeLimit);
        EXPECT_EQ(m.Label8.Caption(), std::to_string(c.timeLimit));
        EXPECT_EQ(m.Memo1.Text(), lines[0]);
        EXPECT_TRUE(m.BitBtn3.Enabled());
        EXPECT_TRUE(m.BitBtn4.Enabled());
    }
    fake().messages.clear();

    // What Start does depends on how many lines there are.
    if (count >= 5) Click(m.BitBtn3);
    if (count >= 5 && count <= 7) {
        EXPECT_EQ(m.Memo1.Text(), S("終了しました。"));
        EXPECT_TRUE(fake().Errors().empty());
    } else if (count >= 8 && count <= 12) {
        // Too few lines for the question on show: the first missing one is reported.
        EXPECT_EQ(fake().Errors(), Lines{ListError(count)});
        EXPECT_TRUE(m.BitBtn3.Enabled());
    } else if (count >= 13) {
        EXPECT_TRUE(fake().Errors().empty());
        EXPECT_FALSE(m.BitBtn3.Enabled());
        PlayRoundFromTheQuestionOnShow();
        EXPECT_TRUE(fake().Errors().empty());
        EXPECT_TRUE(m.BitBtn3.Enabled());
    }
    EXPECT_EQ(m.GetBank()->Count(), count);

    PlaysAGoodFileAfterwards();
}

// Opens a file in the editor (showing it first, so it works on the quiz's lines), goes to
// the last group and saves the lines to a new file.
void OpensInTheEditorAndSavesBack(const std::string& path, Lines lines) {
    Click(kiptestmain->N3);
    fake().messages.clear();
    fake().dialogAnswers.push_back(DialogPath(path));
    Click(Form1->BitBtn2);

    EXPECT_TRUE(fake().Errors().empty());
    while (lines.size() < 7) lines.push_back("");  // the editor pads a short file
    ASSERT_EQ(Form1->GetEditBank(), kiptestmain->GetBank());
    ExpectLines(*Form1->GetEditBank(), lines);
    EXPECT_EQ(Form1->Caption(), S("KipEdit ") + path);
    EXPECT_EQ(Form1->GetEditLine(), 1);
    TForm1& e = *Form1;
    const Lines fields = {e.Edit1.Text(), e.Edit2.Text(), e.Edit3.Text(), e.Edit4.Text(),
                          e.Edit5.Text(), e.Edit6.Text(), e.Edit7.Text()};
    EXPECT_TRUE(fields == Lines(lines.begin(), lines.begin() + 7)) << "fields show lines 0 to 6";

    // Last: the group that starts at Count - Count mod 6 - 5. When Count is a multiple of
    // six that group lacks its last line, and reading it fails there.
    const int count = static_cast<int>(lines.size());
    const int last = count - count % 6 - 5;
    Click(e.BitBtn7);
    EXPECT_EQ(e.GetEditLine(), last);
    if (count % 6 == 0) {
        EXPECT_EQ(fake().Errors(), Lines{ListError(count)});
    } else {
        EXPECT_TRUE(fake().Errors().empty());
        const Lines group = {e.Edit2.Text(), e.Edit3.Text(), e.Edit4.Text(),
                             e.Edit5.Text(), e.Edit6.Text(), e.Edit7.Text()};
        EXPECT_TRUE(group == Lines(lines.begin() + last, lines.begin() + last + 6)) << "last group";
        EXPECT_EQ(e.Label1.Caption(), std::to_string((last - 1) / 6));
    }
    fake().messages.clear();

    // Saved back, every byte is kept and every line ends in CR LF.
    const std::string saved = TempDir() + "/saved.kqb";
    fake().dialogAnswers.push_back(DialogPath(saved));
    Click(e.BitBtn3);
    EXPECT_TRUE(fake().Errors().empty());
    EXPECT_TRUE(ReadFile(saved) == Joined(lines)) << "saved file differs";
}

TEST_P(BadFileTest, OpensInTheEditorAndSavesBack) {
    const BadFile& c = GetParam();
    OpensInTheEditorAndSavesBack(c.path(), c.lines());
    PlaysAGoodFileAfterwards();
}

INSTANTIATE_TEST_SUITE_P(BadFiles, BadFileTest, ::testing::ValuesIn(Cases()), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// A file added to the corpus without a case would never be loaded.
TEST(BadFileCorpus, EveryCommittedFileHasACase) {
    std::set<std::string> files, covered;
    for (const auto& entry : fs::directory_iterator(Corpus("")))
        files.insert(entry.path().filename().string());
    for (const BadFile& c : Cases())
        if (fs::exists(Corpus(c.name))) covered.insert(c.name);
    EXPECT_EQ(files, covered);
    EXPECT_GE(files.size(), 17u);
}

// ---- files of seven-line records -----------------------------------------------------------

// A header, n records of seven lines (k.1 .. k.7) and r lines after them.
struct SevenLineCase {
    int n, r;
};
void PrintTo(const SevenLineCase& c, std::ostream* os) { *os << "n" << c.n << "_r" << c.r; }

Lines SevenLineFile(int n, int r, bool withSeventh = true) {
    Lines lines = {"Seven", "12", "", "10", "", "", ""};
    for (int k = 1; k <= n; ++k)
        for (int j = 1; j <= (withSeventh ? 7 : 6); ++j)
            lines.push_back(std::to_string(k) + "." + std::to_string(j));
    for (int t = 1; t <= r; ++t) lines.push_back("t" + std::to_string(t));
    return lines;
}

// The index error a conversion ends in, if any: none for seven lines or fewer (nothing to
// do); position 13 without a complete record, 19 with one; with two or more, only a
// remainder of six lines makes the last deletion land past the end, at 13 + 6n.
std::optional<int> ConversionError(int n, int r) {
    if (7 + 7 * n + r <= 7) return std::nullopt;
    if (n == 0) return 13;
    if (n == 1) return 19;
    if (r == 6) return 13 + 6 * n;
    return std::nullopt;
}

class BadFileSevenLineTest : public WindowSetTest, public ::testing::WithParamInterface<SevenLineCase> {};

TEST_P(BadFileSevenLineTest, ConvertsOrFailsByTheRulesAndTheQuizGoesOn) {
    const auto [n, r] = GetParam();
    const Lines file = SevenLineFile(n, r);
    const int loaded = static_cast<int>(file.size());
    Tkiptestmain& m = *kiptestmain;
    const std::string path = WriteSet(file);
    LoadPath(path);
    ASSERT_TRUE(fake().Errors().empty());
    ASSERT_EQ(m.GetBank()->Count(), loaded);

    Click(m.N2);

    // Whether or not it completes, exactly the seventh line of each complete record is gone.
    const Lines converted = SevenLineFile(n, r, false);
    const int count = static_cast<int>(converted.size());
    ExpectLines(*m.GetBank(), converted);
    const std::optional<int> error = ConversionError(n, r);
    if (error) {
        EXPECT_EQ(fake().Errors(), Lines{ListError(*error)});
        EXPECT_EQ(m.GetCurrentLine(), *error);
        EXPECT_EQ(m.GetPoolLineCount(), loaded);
        EXPECT_EQ(m.Label6.Caption(), std::to_string((loaded - 7) / 6));
    } else {
        EXPECT_TRUE(fake().Errors().empty());
        EXPECT_EQ(m.GetCurrentLine(), 7);
        EXPECT_EQ(m.GetPoolLineCount(), count);
        EXPECT_EQ(m.Label6.Caption(), std::to_string((count - 7) / 6));
    }
    fake().messages.clear();

    Click(m.BitBtn3);
    if (error) {
        // The position left past the end fails the first read of Start's move; nothing moves.
        EXPECT_EQ(fake().Errors(), Lines{ListError(*error)});
        ExpectLines(*m.GetBank(), converted);
        EXPECT_TRUE(m.BitBtn3.Enabled());
    } else if (count <= 7) {
        EXPECT_EQ(m.Memo1.Text(), S("終了しました。"));
        EXPECT_TRUE(fake().Errors().empty());
    } else {
        // A whole six-line record of the converted set is on show.
        EXPECT_TRUE(fake().Errors().empty());
        const std::string hint = Line(m.GetCurrentLine());
        ASSERT_EQ(hint.substr(hint.size() - 2), ".1");
        const std::string k = hint.substr(0, hint.size() - 2);
        EXPECT_EQ(Line(m.GetCurrentLine() + 1), k + ".2");
        std::vector<std::string> captions = Captions();
        std::sort(captions.begin(), captions.end());
        EXPECT_EQ(captions, (Lines{k + ".3", k + ".4", k + ".5", k + ".6"}));
        Answer(true);
        EXPECT_EQ(m.GetCorrectCount(), 1);
        EXPECT_TRUE(fake().Errors().empty());
    }

    OpensInTheEditorAndSavesBack(path, file);
    PlaysAGoodFileAfterwards();
}

std::vector<SevenLineCase> SevenLineCases() {
    std::vector<SevenLineCase> cases;
    for (int n = 0; n <= 3; ++n)
        for (int r = 0; r <= 6; ++r) cases.push_back({n, r});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(BadFiles, BadFileSevenLineTest, ::testing::ValuesIn(SevenLineCases()),
                         [](const auto& info) {
                             return "n" + std::to_string(info.param.n) + "_r" + std::to_string(info.param.r);
                         });

}  // namespace
