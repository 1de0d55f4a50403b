// UTF-8 question files and CSV files through the quiz's Load and the editor's Open and Save:
// the question asked before a UTF-8 file is converted, the import of a spreadsheet's CSV,
// bad files that change nothing, and CSV written by the editor.
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Errors.h"
#include "support/Modal.h"
#include "support/PartlyReal.h"
#include "test_quiz_support.h"

using namespace quiz;

namespace {

using Lines = std::vector<std::string>;

// Every line gets a CR LF, the last one too, so the result can be compared byte for byte with a
// whole file read back from disk.
std::string Joined(const Lines& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

// Keeps the bytes of the literals as they stand; the expected Shift-JIS side comes from Sj or is
// spelled out separately.
Lines Utf8(std::initializer_list<const char*> utf8) { return Lines(utf8.begin(), utf8.end()); }
// Runs S over the lines one by one, so the count and the order stay the same. Passing c_str()
// means a line would end at its first NUL.
Lines Sj(const Lines& utf8) {
    Lines out;
    for (const std::string& l : utf8) out.push_back(S(l.c_str()));
    return out;
}

// Takes a copy of the lines, so a snapshot made before a load stays valid for comparison after the
// list has changed.
Lines BankLines(const questions::LineList& list) {
    Lines out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list.Get(i));
    return out;
}

// Writes the bytes untouched under the temporary folder and returns the full path. The extension
// in `name` matters, since the tests expect .csv to be imported and .kqb to be read as a question
// file. Using a name again addresses the same path.
std::string Written(const std::string& name, const std::string& bytes) {
    const std::string path = TempDir() + "/" + name;
    WriteFile(path, bytes);
    return path;
}

// The samples are reached relative to the test data folder, two levels up, so moving either folder
// breaks this path.
std::string SampleFile(const char* name) {
    return std::string(KIPTEST_TEST_DATA) + "/../../resources/samples/" + name;
}

// A question set as a person types it into a text editor here: UTF-8, with the wave dash as
// Japanese input methods type it and one character Shift-JIS lacks.
const Lines kTyped = Utf8({"英単語", "14", "ＭＳ 明朝", "8", "R", "", "", "果物", "appleの意味は？",
                           "りんご〜", "みかん", "ぶどう", "crème"});
// What kTyped must become when converted: the wave dash is the byte pair 81 60, and the è of
// "crème", which Shift-JIS lacks, turns into "?". That single replacement is why the cases below
// expect an unmapped count of 1.
const Lines kTypedSj = {S("英単語"),
                        "14",
                        S("ＭＳ 明朝"),
                        "8",
                        "R",
                        "",
                        "",
                        S("果物"),
                        S("appleの意味は？"),
                        S("りんご") + "\x81\x60",
                        S("みかん"),
                        S("ぶどう"),
                        "cr?me"};

// The set on show before the file under test is loaded.
const Lines kBefore = NumberedSet(2);

// Picks only the messages with the information icon, in the order shown. Errors are checked
// through fake().Errors(), so a test can require a notice and the absence of an error
// independently.
std::vector<std::string> Notices() {
    std::vector<std::string> out;
    for (const auto& m : fake().messages)
        if (m.icon == platform::MsgIcon::Information) out.push_back(m.text);
    return out;
}

// The whole text is built here, so a test comparing with it checks the count as well as the
// wording.
std::string UnmappedNotice(int n) {
    return S("Shift-JIS にない文字が ") + std::to_string(n) + S(" 個あり、「?」にしました。");
}

// ---- UTF-8 question files through Load ------------------------------------------------------

struct Utf8Case {
    const char* name;
    // A function, not a value, so the bytes are made when the test runs; the sample case reads its
    // file only then.
    std::function<std::string()> bytes;
    // Three states: true and false are queued as the reply, and an empty optional means that a
    // question appearing at all fails the test.
    std::optional<bool> answer;    // the answer to the question; none: no question is asked
    std::function<Lines()> lines;  // what the list holds afterwards
    // Characters expected to be replaced by "?". With 0 the test demands that no notice is shown.
    int unmapped = 0;
    // Null means the load succeeds. Otherwise this is the tail of the expected error, and `lines`
    // must give the list that was there before.
    const char* error = nullptr;  // after "ﾌｧｲﾙ <path>"; the list on show then stays
};
// Makes a failing case print its name instead of a dump of the struct's bytes.
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

// Pairs each kind of UTF-8 file, with and without the mark, with both answers, then adds files
// that must raise no question. Pure ASCII belongs to the latter: it is valid UTF-8 too, but
// conversion would change nothing. The two broken files still bring the question, because their
// mark alone announces UTF-8.
const Utf8Case kUtf8Cases[] = {
    {"NoMarkYes", [] { return Joined(kTyped); }, true, [] { return kTypedSj; }, 1},
    {"MarkYes", [] { return "\xEF\xBB\xBF" + Joined(kTyped); }, true, [] { return kTypedSj; }, 1},
    {"NoMarkNo", [] { return Joined(kTyped); }, false, [] { return kTyped; }},
    {"MarkNo", [] { return "\xEF\xBB\xBF" + Joined(kTyped); }, false,
     [] {
         // Unconverted means byte for byte: the three bytes of the mark stay glued to the title
         // line.
         Lines l = kTyped;
         l[0] = "\xEF\xBB\xBF" + l[0];
         return l;
     }},
    {"AllInShiftJis",
     [] {
         // Every character here exists in Shift-JIS, half-width katakana included, so the
         // conversion succeeds with no notice.
         return Joined(Utf8({"漢字", "", "", "", "", "", "", "h", "q", "c", "w", "w", "ｱｲｳ"}));
     },
     true,
     [] {
         return Sj(Utf8({"漢字", "", "", "", "", "", "", "h", "q", "c", "w", "w", "ｱｲｳ"}));
     }},
    {"BrokenAfterMarkYes",
     [] {
         // The first row is sound and the second is not UTF-8, so the error must name row 2, and
         // the good first row must not reach the list either.
         return "\xEF\xBB\xBF"
                "Title\r\n" +
                S("壊れた") + "\r\n";
     },
     true, [] { return kBefore; }, 0, " の 2 行目: UTF-8 として正しくないﾊﾞｲﾄがあります"},
    {"BrokenAfterMarkNo",
     [] {
         // The same bytes as the case before; answering no skips the conversion, so there is
         // nothing left to fail.
         return "\xEF\xBB\xBF"
                "Title\r\n" +
                S("壊れた") + "\r\n";
     },
     false,
     [] {
         // Only two lines, fewer than the seven of a header, so the test leaves out its header
         // checks for this case.
         return Lines{
             "\xEF\xBB\xBF"
             "Title",
             S("壊れた")};
     }},
    {"ShiftJis", [] { return Joined(Sj(kTyped)); }, std::nullopt, [] { return Sj(kTyped); }},
    {"ShiftJisSample", [] { return ReadFile(SampleFile("sample.kqb")); }, std::nullopt,
     [] {
         // The expected lines come from reading the sample straight into a list, without the
         // window, which shows that the window's Load adds no change of its own.
         questions::LineList l;
         l.LoadFromFile(Native(SampleFile("sample.kqb")));
         return BankLines(l);
     }},
    {"PureAscii", [] { return Joined(NumberedSet(3)); }, std::nullopt, [] { return NumberedSet(3); }},
};

class Utf8LoadTest : public WindowSetTest, public ::testing::WithParamInterface<Utf8Case> {};

// Loads a known set first, then the file under test, and compares the list, caption and messages
// with the case. Starting from a visible set is what lets the error cases prove that nothing was
// replaced.
TEST_P(Utf8LoadTest, AsksOnlyAboutUtf8AndLoadsByTheAnswer) {
    const Utf8Case& c = GetParam();
    Tkiptestmain& m = *kiptestmain;
    LoadLines(kBefore);
    const std::string captionBefore = m.Caption();
    // The address is kept to check identity later, not only equal contents: other code may hold
    // this pointer across a load.
    const questions::LineList* bank = m.GetBank();

    const std::string bytes = c.bytes();
    const std::string path = Written("typed.kqb", bytes);
    // Drops whatever loading kBefore reported, so the checks below see only the messages of the
    // load under test.
    fake().messages.clear();
    // Has to be queued before LoadPath, because the question is put and answered inside that call.
    if (c.answer) fake().yesNoAnswers.push_back(*c.answer);
    LoadPath(path);

    // The count is asserted before element 0 is used, so an absent question ends the test instead
    // of reading past the end.
    if (c.answer) {
        ASSERT_EQ(fake().yesNoQuestions.size(), 1u);
        const auto& q = fake().yesNoQuestions[0];
        EXPECT_EQ(q.text,
                  S("ﾌｧｲﾙ ") + path +
                      S(" は UTF-8 で書かれています。\r\nShift-JIS に変換して読み込みますか？\r\n\r\n") +
                      S("「いいえ」を選ぶと、変換せずにそのまま読み込みます。"));
        EXPECT_EQ(q.caption, platform::Application::Title());
        EXPECT_EQ(q.icon, platform::MsgIcon::Question);
        EXPECT_EQ(q.owner, &m);
    } else {
        EXPECT_TRUE(fake().yesNoQuestions.empty());
    }
    EXPECT_EQ(BankLines(*m.GetBank()), c.lines());
    EXPECT_EQ(m.GetBank(), bank) << "the quiz keeps its list; only the lines change";
    EXPECT_EQ(ReadFile(path), bytes) << "the file on disk is not touched";

    // A failed load must leave the caption and the record count of kBefore, which holds two
    // records. The return skips the success checks, which would not apply.
    if (c.error) {
        EXPECT_EQ(fake().Errors(), Lines{platform::ErrorReportText(S("ﾌｧｲﾙ ") + path + S(c.error))});
        EXPECT_EQ(m.Caption(), captionBefore);
        EXPECT_EQ(m.Label6.Caption(), "2");
        return;
    }
    EXPECT_EQ(m.Caption(), "KipTEST " + path);
    EXPECT_EQ(Notices(), c.unmapped ? Lines{UnmappedNotice(c.unmapped)} : Lines{});
    // Seven lines make up the header, with the title at index 0 and the font face at index 2.
    // Shorter lists have no complete header to compare.
    if (c.lines().size() >= 7) {
        // The header is read from the converted lines: the title, the face, the time.
        EXPECT_EQ(m.K.Caption(), c.lines()[0]);
        EXPECT_EQ(m.GetFontNameSetting(), c.lines()[2]);
    }
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Files, Utf8LoadTest, ::testing::ValuesIn(kUtf8Cases),
                         [](const auto& info) { return std::string(info.param.name); });

class Utf8WindowTest : public WindowSetTest {};

// Follows converted text to the places where it is used. In kTyped the fourth line, "8", reaches
// the time label, the third the font name, and the "R" in the fifth gives a face that is not bold.
// The answer label then has to show the wave dash as 81 60.
TEST_F(Utf8WindowTest, ConvertedFileIsPlayedAndTheHeaderApplies) {
    Tkiptestmain& m = *kiptestmain;
    fake().yesNoAnswers.push_back(true);
    LoadPath(Written("typed.kqb", Joined(kTyped)));
    EXPECT_EQ(m.Memo1.Text(), S("英単語"));
    EXPECT_EQ(m.Label8.Caption(), "8");
    EXPECT_EQ(m.Memo1.font().Name(), S("ＭＳ 明朝"));
    EXPECT_FALSE(m.Memo1.font().Bold());
    fake().messages.clear();
    Click(m.BitBtn3);
    EXPECT_EQ(m.Memo1.Text(), S("appleの意味は？") + "\r\n");
    Answer(true);
    EXPECT_EQ(m.GetCorrectCount(), 1);
    EXPECT_EQ(m.Label7.Caption(), "KipKipTEST -->  " + S("りんご") + "\x81\x60");
    EXPECT_TRUE(fake().Errors().empty());
}

// Opens one file twice, first refusing and then accepting the conversion. The refusal leaves the
// file as it was, so the second opening must ask again.
TEST_F(Utf8WindowTest, EditorOpenAsksAndSaveWritesShiftJis) {
    Click(kiptestmain->N3);
    const std::string path = Written("typed.kqb", "\xEF\xBB\xBF" + Joined(kTyped));

    fake().yesNoAnswers.push_back(false);
    fake().dialogAnswers.push_back(DialogPath(path));
    Click(Form1->BitBtn2);
    ASSERT_EQ(fake().yesNoQuestions.size(), 1u);
    EXPECT_EQ(fake().yesNoQuestions[0].owner, Form1);
    EXPECT_EQ(BankLines(*Form1->GetEditBank())[0], "\xEF\xBB\xBF" + kTyped[0]);

    fake().yesNoAnswers.push_back(true);
    fake().dialogAnswers.push_back(DialogPath(path));
    Click(Form1->BitBtn2);
    EXPECT_EQ(fake().yesNoQuestions.size(), 2u);
    EXPECT_EQ(BankLines(*Form1->GetEditBank()), kTypedSj);
    EXPECT_EQ(Form1->Edit1.Text(), S("英単語"));
    EXPECT_EQ(Form1->Edit3.Text(), S("ＭＳ 明朝"));
    // The messages are not cleared between the two openings, so exactly one notice also shows that
    // the unconverted opening gave none.
    EXPECT_EQ(Notices(), Lines{UnmappedNotice(1)});
    EXPECT_EQ(fake().messages.back().owner, Form1);

    // Save offers the same name and writes Shift-JIS.
    fake().dialogAnswers.push_back(DialogPath(path));
    Click(Form1->BitBtn3);
    EXPECT_EQ(fake().dialogs.back().fileName.Native(), path);
    // The save replaces the UTF-8 file: the mark is gone and the "?" put in for è is now what the
    // disk holds.
    EXPECT_EQ(ReadFile(path), Joined(kTypedSj));
    EXPECT_TRUE(fake().Errors().empty());
}

// ---- CSV through Load and Open ------------------------------------------------------------------

// A spreadsheet's export: UTF-8 with its mark, a row of names, a quoted comma, a line break in
// a cell, a short row and a long one.
const std::string kSheet =
    "\xEF\xBB\xBFヒント,問題,正答,誤答1,誤答2,誤答3\r\n"
    "果物,\"appleの\r\n意味は？\",りんご,みかん,ぶどう,もも\r\n"
    "数,\"1,000 は？\",千,百,万,億\r\n"
    "色,redは？,赤\r\n"
    "犬,dogは？,犬,猫,鳥,魚,メモ\r\n";
// Seven header lines, then six lines for each of four records, 31 in all. The title is the file
// name without its extension and the other six header lines are empty. The row of names is
// dropped, the line break inside the cell becomes "/", 色 is filled up with three empty answers,
// and the seventh cell メモ is left out.
const Lines kSheetLines =
    Sj(Utf8({"単語帳", "",       "",        "",     "",   "",           "",   "果物", "appleの/意味は？",
             "りんご", "みかん", "ぶどう",  "もも", "数", "1,000 は？", "千", "百",   "万",
             "億",     "色",     "redは？", "赤",   "",   "",           "",   "犬",   "dogは？",
             "犬",     "猫",     "鳥",      "魚"}));
// The first 4 is a count of records, but the last two numbers are row numbers. Rows are counted
// with the names as row 1 and a quoted line break not starting a new one: 果物 is row 2, 数 row 3,
// the short 色 row 4 and the long 犬 row 5.
const std::string kSheetNotice =
    S("CSV ﾌｧｲﾙから 4 問を読み込みました。\r\n列が6つに足りない行 (空欄で補いました): 4\r\n") +
    S("7列目から先を読まなかった行: 5");

class CsvWindowTest : public WindowSetTest {};

TEST_F(CsvWindowTest, LoadImportsASpreadsheetAndPlaysIt) {
    Tkiptestmain& m = *kiptestmain;
    const std::string path = Written("単語帳.csv", kSheet);
    LoadPath(path);
    EXPECT_TRUE(fake().yesNoQuestions.empty()) << "a CSV file is converted as its encoding says";
    EXPECT_TRUE(fake().Errors().empty());
    EXPECT_EQ(BankLines(*m.GetBank()), kSheetLines);
    EXPECT_EQ(Notices(), Lines{kSheetNotice});
    EXPECT_EQ(fake().messages.back().owner, &m);
    // Only the part after the last slash is swapped for the expected spelling of the name; the
    // folder must appear as it was given.
    EXPECT_EQ(m.Caption(), "KipTEST " + path.substr(0, path.rfind('/') + 1) + S("単語帳.csv"));
    EXPECT_EQ(m.K.Caption(), S("単語帳"));
    EXPECT_EQ(m.Label6.Caption(), "4");
    EXPECT_EQ(m.Label8.Caption(), "12");  // a new file's empty time line
    EXPECT_TRUE(m.Memo1.font().Bold());   // and its empty weight line
    EXPECT_TRUE(fake().dialogs.back().filter.find("|CSV (*.csv)|*.csv|") != std::string::npos);

    fake().messages.clear();
    Click(m.N501);  // not enough records: stays at 10
    Click(m.All1);
    EXPECT_EQ(m.Label4.Caption(), "4");
    Click(m.BitBtn3);
    // Four answers are exactly the four records, so the round is over right after the loop.
    for (int q = 0; q < 4; ++q) Answer(true);
    EXPECT_EQ(m.GetCorrectCount(), 4);
    EXPECT_EQ(m.GetRoundOver(), 1);
    EXPECT_TRUE(fake().Errors().empty());
}

// The extension is matched in capitals too, and the tabs separate the cells. The one row is not a
// row of names, so it is kept as a record; with exactly six columns nothing was filled up or left
// out, hence no message of any kind.
TEST_F(CsvWindowTest, ShiftJisAndTabSeparatedFilesNeedNoNotice) {
    const std::string path = Written("tab.CSV", S("h\tq\tc\tw1\tw2\tw3\r\n"));
    LoadPath(path);
    EXPECT_EQ(BankLines(*kiptestmain->GetBank()),
              (Lines{"tab", "", "", "", "", "", "", "h", "q", "c", "w1", "w2", "w3"}));
    EXPECT_TRUE(fake().messages.empty());
    EXPECT_TRUE(fake().yesNoQuestions.empty());
}

struct BadCsv {
    const char* name;
    std::function<std::string()> bytes;
    // Carries the row number where there is one; the empty file has no row to name, so its text
    // goes without.
    const char* message;  // after "ﾌｧｲﾙ <path>"
};
void PrintTo(const BadCsv& c, std::ostream* os) { *os << c.name; }

// Each case must be refused as a whole, even where the first row is good. The unclosed quote is
// reported at row 2, where it opens. The binary case passes its length of 8, as the string would
// otherwise end at its first NUL. The long field holds 1,048,576 characters against a limit of 64
// KB.
const BadCsv kBadCsv[] = {
    {"UnterminatedQuote", [] { return std::string("a,b,c,d,e,f\r\n\"open,b,c\r\n"); },
     " の 2 行目: 引用符 (\") で始まる項目が閉じられていません"},
    {"Binary", [] { return std::string("PK\x03\x04\x14\0\x06\0", 8); },
     " の 1 行目: NUL 文字があります。ﾃｷｽﾄﾌｧｲﾙではありません"},
    {"BrokenUtf8AfterMark", [] { return "\xEF\xBB\xBFh,q,c,w,w,w\r\n" + S("ヒント") + ",q\r\n"; },
     " の 2 行目: UTF-8 として正しくないﾊﾞｲﾄがあります"},
    {"OneMegabyteField", [] { return "h,\"" + std::string(1 << 20, 'q') + "\",c\r\n"; },
     " の 1 行目: 項目が長すぎます (64 KB まで)"},
    {"Empty", [] { return std::string(); }, " には問題がありません"},
};

class BadCsvTest : public WindowSetTest, public ::testing::WithParamInterface<BadCsv> {};

// The error names the file and the row; the list on show, the window and the editor stay as
// they were, and the quiz goes on.
TEST_P(BadCsvTest, ChangesNothing) {
    const BadCsv& c = GetParam();
    Tkiptestmain& m = *kiptestmain;
    LoadLines(kBefore);
    // Starts a round first, so that the failing load arrives while a question is on show.
    Click(m.BitBtn3);
    // Taken after the start, not before, because a round may reorder the records inside the list.
    const Lines before = BankLines(*m.GetBank());
    const std::string caption = m.Caption();
    const int line = m.GetCurrentLine();
    const std::string path = Written("bad.csv", c.bytes());
    const std::string message = platform::ErrorReportText(S("ﾌｧｲﾙ ") + path + S(c.message));

    fake().messages.clear();
    LoadPath(path);
    EXPECT_EQ(fake().Errors(), Lines{message});
    EXPECT_EQ(BankLines(*m.GetBank()), before);
    EXPECT_EQ(m.Caption(), caption);
    EXPECT_EQ(m.Label6.Caption(), "2");
    EXPECT_EQ(m.K.Caption(), "Title");
    EXPECT_EQ(m.GetCurrentLine(), line);

    // The second half sends the same file through the editor's open, which must give the same
    // error and leave the same list.
    Click(m.N3);
    const std::string editorCaption = Form1->Caption();
    fake().messages.clear();
    fake().dialogAnswers.push_back(DialogPath(path));
    Click(Form1->BitBtn2);
    EXPECT_EQ(fake().Errors(), Lines{message});
    EXPECT_EQ(BankLines(*Form1->GetEditBank()), before);
    EXPECT_EQ(Form1->Caption(), editorCaption);

    // The question on show can still be answered (the failed Load stopped its countdown, as
    // any Load does).
    fake().messages.clear();
    Answer(true);
    EXPECT_EQ(m.GetCorrectCount(), 1);
    EXPECT_TRUE(fake().Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, BadCsvTest, ::testing::ValuesIn(kBadCsv),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- CSV written by the editor ------------------------------------------------------------------

TEST_F(CsvWindowTest, EditorSavesCsvAndOpensItAgain) {
    // The fields are chosen for the quoting rules: a comma, double quotes, a lone space, an empty
    // last answer, and a "/" that stands for a line break in the quiz.
    const Lines set = {S("英単語"), "14",      S("ＭＳ 明朝"),        "8",         "R",     "",
                       "",          S("果物"), S("appleの/意味は？"), S("りんご"), "a,b",   "say \"hi\"",
                       " ",         S("色"),   S("redは？"),          S("赤"),     S("青"), S("緑"),
                       ""};
    Click(kiptestmain->N3);
    fake().dialogAnswers.push_back(DialogPath(Written("set.kqb", Joined(set))));
    Click(Form1->BitBtn2);

    const std::string csv = TempDir() + "/set.csv";
    fake().dialogAnswers.push_back(DialogPath(csv));
    Click(Form1->BitBtn3);
    EXPECT_TRUE(fake().Errors().empty());
    EXPECT_TRUE(Notices().empty());
    EXPECT_TRUE(fake().dialogs.back().filter.find("|CSV (*.csv)|*.csv|") != std::string::npos);
    // The header is not written, only a row of names and the records. The comma and the lone space
    // bring quotes round the field, and inner quotes are doubled. The empty last field leaves a
    // bare trailing comma, and the "/" stays a "/".
    EXPECT_EQ(ReadFile(csv),
              "\xEF\xBB\xBFヒント,問題,正答,誤答1,誤答2,誤答3\r\n"
              "果物,appleの/意味は？,りんご,\"a,b\",\"say \"\"hi\"\"\",\" \"\r\n"
              "色,redは？,赤,青,緑,\r\n");
    // The saved CSV is now the file the editor works on, in place of set.kqb.
    EXPECT_EQ(Form1->GetEditFileName().Native(), csv);

    // Opened again, the records are the same; the header is a new file's, titled "set".
    fake().dialogAnswers.push_back(DialogPath(csv));
    Click(Form1->BitBtn2);
    // Records survive the round trip but the header does not: "14", the font face, "8" and "R"
    // have no place in the CSV and come back empty.
    Lines expected = set;
    expected[0] = "set";
    for (int i = 1; i < 7; ++i) expected[static_cast<size_t>(i)].clear();
    EXPECT_EQ(BankLines(*Form1->GetEditBank()), expected);
    EXPECT_EQ(Form1->Caption(), S("KipEdit ") + csv);
    EXPECT_EQ(Form1->Label2.Caption(), "2");
    EXPECT_TRUE(fake().Errors().empty());
}

// Two bytes cannot be read as Shift-JIS: FF, which is no character, and 82 alone, a lead byte with
// nothing after it. Each becomes one U+FFFD, written EF BF BD, so the notice counts 2. The save
// still goes through.
TEST_F(CsvWindowTest, BytesThatAreNotShiftJisAreToldAfterSaving) {
    Click(kiptestmain->N3);
    fake().dialogAnswers.push_back(DialogPath(
        Written("bad.kqb", Joined({"T", "", "", "", "", "", "", "a\xFF", "\x82", "c", "w", "w", "w"}))));
    Click(Form1->BitBtn2);
    const std::string csv = TempDir() + "/out.csv";
    fake().dialogAnswers.push_back(DialogPath(csv));
    Click(Form1->BitBtn3);
    EXPECT_EQ(Notices(),
              Lines{S("Shift-JIS として読めないﾊﾞｲﾄが 2 個あり、CSV には置換文字 (U+FFFD) で書きました。")});
    // Skips the mark and the row of names by starting just after the first CR LF.
    EXPECT_EQ(ReadFile(csv).substr(ReadFile(csv).find("\r\n") + 2), "a\xEF\xBF\xBD,\xEF\xBF\xBD,c,w,w,w\r\n");
}

// ---- the real question box and file dialog --------------------------------------------------------

// Qt's real message box for the question (and, when asked for, the real file dialog); every
// other service stays the fake.
class RealBoxTest : public WindowSetTest {
protected:
    void SetUp() override {
        WindowSetTest::SetUp();
        // Made after the base SetUp has run. File dialogs begin as the fake's, so a test can queue
        // paths and switch to the real dialog only when it needs it.
        real_ = std::make_unique<UsePartlyReal>();
        (*real_)->realFileDialogs = false;
        (*real_)->realQuestions = true;
    }
    void TearDown() override {
        // Takes things down in the reverse order of SetUp, so the real box is no longer in use
        // when the base class cleans up.
        real_.reset();
        WindowSetTest::TearDown();
    }

    // Looks for the exact text, including the "&" of the shortcut key. Gives null when no button
    // matches, so callers check the result before clicking.
    static QPushButton* Button(QMessageBox& box, const char* utf8) {
        for (QAbstractButton* b : box.buttons())
            if (b->text() == QString::fromUtf8(utf8)) return qobject_cast<QPushButton*>(b);
        return nullptr;
    }

    // A pointer, so that its lifetime follows SetUp and TearDown rather than that of the fixture
    // object.
    std::unique_ptr<UsePartlyReal> real_;
};

TEST_F(RealBoxTest, YesByMouseConvertsNoByEscapeKeepsTheBytes) {
    const std::string path = Written("typed.kqb", Joined(kTyped));
    QString shown;
    // The handler has to be in place before LoadPath, since a modal box holds that call until it
    // is answered.
    auto yes = WhenOpen<QMessageBox>("the question whether to convert", [&](QMessageBox& box) {
        shown = box.text();
        EXPECT_EQ(box.icon(), QMessageBox::Question);
        QPushButton* yes = Button(box, "はい(&Y)");
        // A failed ASSERT leaves only this lambda, not the test, so the check of Answered() after
        // the load is still needed.
        ASSERT_NE(yes, nullptr);
        QTest::mouseClick(yes, Qt::LeftButton);
    });
    LoadPath(path);
    ASSERT_TRUE(yes->Answered());
    EXPECT_TRUE(shown.startsWith(QString::fromStdString("ﾌｧｲﾙ " + path + " は UTF-8 で書かれています。")))
        << shown.toStdString();
    EXPECT_EQ(BankLines(*kiptestmain->GetBank()), kTypedSj);

    auto no = WhenOpen<QMessageBox>("the question whether to convert", [](QMessageBox& box) {
        EXPECT_NE(Button(box, "いいえ(&N)"), nullptr);
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    // The same file is loaded again, and the unconverted lines must replace the converted ones, so
    // Escape counts as "no" and not as giving up the load.
    LoadPath(path);
    ASSERT_TRUE(no->Answered());
    EXPECT_EQ(BankLines(*kiptestmain->GetBank()), kTyped);
    EXPECT_TRUE(fake().Errors().empty());
}

// In Qt's own save dialog, choosing the file type "CSV (*.csv)" gives a typed name the
// extension .csv, so the file is written as CSV.
TEST_F(RealBoxTest, ChoosingTheCsvTypeNamesTheFileCsv) {
    const std::string set = Written("set.kqb", Joined(NumberedSet(1)));
    const std::string folder = set.substr(0, set.rfind('/'));
    Click(kiptestmain->N3);
    // This opening still uses the fake's queued path; the real dialog is turned on afterwards, for
    // the save alone.
    fake().dialogAnswers.push_back(DialogPath(set));
    Click(Form1->BitBtn2);

    (*real_)->realFileDialogs = true;
    QStringList filters;
    QString startDir;
    auto save = WhenFileDialogOpens([&](QFileDialog& d) {
        filters = d.nameFilters();
        startDir = d.directory().absolutePath();
        auto* types = d.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(types && name);
        types->setFocus();
        // Two steps down, from *.kqb over *.dat to CSV. This relies on the order of the filters
        // checked below and on the list starting at its first entry.
        QTest::keyClick(types, Qt::Key_Down);
        QTest::keyClick(types, Qt::Key_Down);
        EXPECT_EQ(types->currentText(), QStringLiteral("CSV (*.csv)"));
        name->setFocus();
        TypeFileName("words");
    });
    Click(Form1->BitBtn3);
    ASSERT_TRUE(save->Answered());
    EXPECT_EQ(startDir, QString::fromStdString(folder));
    EXPECT_EQ(filters,
              (QStringList{"問題ファイル (*.kqb)", "問題ファイル (*.dat)", "CSV (*.csv)", "すべて (*)"}));
    // The typed name had no extension, so finding words.csv proves that the chosen type supplied
    // it, and the contents prove that the CSV format followed from it.
    EXPECT_EQ(ReadFile(folder + "/words.csv"),
              "\xEF\xBB\xBFヒント,問題,正答,誤答1,誤答2,誤答3\r\nh1,q1,c1,w1a,w1b,w1c\r\n");
    EXPECT_TRUE(fake().Errors().empty());
}

}  // namespace
