// The main window loading a question file: the header lines it applies, short, missing and
// cancelled files, and converting a file of seven-line records.
#include "test_quiz_support.h"

using platform::Color;
using namespace quiz;

namespace {

// ---- loading ------------------------------------------------------------------------------

TEST_F(MainWindowTest, LoadAppliesTheFileAndResetsTheRound) {
    // Each header value differs from what the window starts with or falls back to, so a value that
    // was not applied shows up below.
    Header h;
    h.title = S("日本史 第一集");
    h.fontSize = "14";
    h.fontFace = S("ＭＳ 明朝");
    h.time = "20";
    h.boldOrRegular = "R";
    const std::string path = WriteSet(FileLines(h, {Numbered(1), Numbered(2), Numbered(3)}));
    kiptestmain->Label8Click();  // a running countdown is stopped by the load
    Click(kiptestmain->Load);    // the menu item runs the same handler; cancelled here
    LoadPath(path);

    Tkiptestmain& m = *kiptestmain;
    // The cancelled attempt opened a dialog too, so the one that chose the file is at index 1.
    ASSERT_EQ(fake().dialogs.size(), 2u);
    EXPECT_EQ(fake().dialogs[1].filter,
              S("問題ﾌｧｲﾙ (*.kqb)|*.kqb|問題ﾌｧｲﾙ (*.dat)|*.dat|CSV (*.csv)|*.csv|すべて|*.*"));
    EXPECT_EQ(fake().dialogs[1].defaultExt, "kqb");
    EXPECT_FALSE(fake().dialogs[1].save);

    EXPECT_TRUE(fake().messages.empty());
    EXPECT_EQ(m.Caption(), "KipTEST " + path);
    EXPECT_EQ(m.GetBankFileName().Native(), path);
    // Seven header lines and three records of six lines: 7 + 3 * 6 = 25.
    EXPECT_EQ(m.GetBank()->Count(), 25);
    EXPECT_FALSE(m.Timer1.Enabled());
    EXPECT_EQ(m.GetRoundOver(), 0);
    // Indexes count from zero, so 7 is the first line after the header, where the first record
    // begins.
    EXPECT_EQ(m.GetCurrentLine(), 7);
    EXPECT_EQ(m.GetQuestionsPerRound(), 10);
    // The count stands at -1 between a load and Start, so it also tells that no round has begun.
    EXPECT_EQ(m.GetAnsweredCount(), -1);
    EXPECT_EQ(m.GetCorrectCount(), 0);
    EXPECT_EQ(m.GetTickCount(), 0);
    EXPECT_EQ(m.GetPoolLineCount(), 25);
    EXPECT_EQ(m.GetCorrectText(), "0");
    EXPECT_EQ(m.GetAnsweredText(), "0");

    EXPECT_EQ(m.Label2.Caption(), "0/0");
    EXPECT_EQ(m.Label3.Caption(), "0 %");
    EXPECT_EQ(m.Label4.Caption(), "10");
    EXPECT_EQ(m.Label6.Caption(), "3");
    EXPECT_EQ(m.Label8.Caption(), "20");
    EXPECT_EQ(m.Label5.Caption(), S("判定"));
    EXPECT_EQ(m.K.Caption(), h.title);
    EXPECT_EQ(m.Memo1.Text(), h.title);
    EXPECT_EQ(m.Memo1.font().GetColor(), Color::Green);
    EXPECT_FALSE(m.Memo1.font().Bold());
    EXPECT_EQ(m.Memo1.font().Size(), 14);
    EXPECT_EQ(m.Memo1.font().Name(), h.fontFace);
    // After a load the buttons show these names in place of the "&1" style captions they are
    // created with.
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Btn1", "Btn2", "Btn3", "Btn4"}));
    for (platform::Button* b : AnswerButtons()) {
        EXPECT_FALSE(b->Enabled());
        EXPECT_FALSE(b->font().Bold());
        EXPECT_EQ(b->font().Size(), 14);
        EXPECT_EQ(b->font().Name(), h.fontFace);
    }
    EXPECT_TRUE(m.BitBtn4.Enabled());
    EXPECT_TRUE(m.BitBtn3.Enabled());
    EXPECT_EQ(m.BitBtn3.Caption(), "START");
    // Untouched by a load: the labels of the last verdict and the logs.
    EXPECT_EQ(m.Label1.Caption(), "************");
    EXPECT_EQ(m.Label7.Caption(), "KipKipTEST ");
    EXPECT_TRUE(AnswerLog().empty());
}

TEST_F(MainWindowTest, TimeLimitFromHeaderLine3) {
    // Anything below 4 falls back to 12 seconds, including an empty line and a negative number; 4
    // is the smallest value taken as written. Leading blanks are skipped and reading stops at the
    // first character that is not a digit, so "15s" gives 15 and " 7" gives 7.
    const std::pair<const char*, int> cases[] = {{"", 12}, {"0", 12},    {"3", 12},   {"-5", 12},
                                                 {"4", 4}, {"100", 100}, {"15s", 15}, {" 7", 7}};
    for (const auto& [line, limit] : cases) {
        SCOPED_TRACE(line);
        Header h;
        h.time = line;
        LoadLines(FileLines(h, {Numbered(1)}));
        EXPECT_EQ(kiptestmain->GetTimeLimit(), limit);
        EXPECT_EQ(kiptestmain->Label8.Caption(), std::to_string(limit));
    }
}

TEST_F(MainWindowTest, FontSizeFromHeaderLine1OnlyFrom9To26) {
    struct Case {
        const char* line;
        int setting;
        bool applied;
    };
    const Case cases[] = {
        {"8", 8, false}, {"9", 9, true}, {"26", 26, true}, {"27", 27, false}, {" 12", 12, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A size out of range leaves the fonts alone, so each case needs freshly created windows.
        // Otherwise "27" would find the 26 points of the case before it instead of the heights set
        // at creation.
        WindowSetTest::TearDown();
        WindowSetTest::SetUp();
        Header h;
        h.fontSize = c.line;
        LoadLines(FileLines(h, {Numbered(1)}));
        // The setting keeps the number as read even when it is out of range; only the fonts ignore
        // it.
        EXPECT_EQ(kiptestmain->GetFontSizeSetting(), c.setting);
        if (c.applied) {
            EXPECT_EQ(kiptestmain->Memo1.font().Size(), c.setting);
            for (platform::Button* b : AnswerButtons()) EXPECT_EQ(b->font().Size(), c.setting);
        } else {
            // These are the pixel heights the controls are created with, which shows that the size
            // was not touched.
            EXPECT_EQ(kiptestmain->Memo1.font().Height(), 24);
            for (platform::Button* b : AnswerButtons()) EXPECT_EQ(b->font().Height(), 15);
        }
    }
}

TEST_F(MainWindowTest, FontFaceOnlyOnAnExactMatchOfTheFourNames) {
    // This is the remaining one of the four accepted names. It is loaded before each case, so a
    // refused face shows as this one staying in place. One trailing blank is enough for a refusal.
    const std::string before = S("ＭＳ ゴシック");
    const std::pair<std::string, bool> cases[] = {
        {S("ＭＳ Ｐ明朝"), true},      {S("ＭＳ Ｐゴシック"), true}, {S("ＭＳ 明朝"), true},
        {S("ＭＳ 明朝") + " ", false}, {"MS Mincho", false},         {"", false},
    };
    for (const auto& [face, applied] : cases) {
        SCOPED_TRACE(face);
        Header h;
        h.fontFace = before;
        LoadLines(FileLines(h, {Numbered(1)}));
        h.fontFace = face;
        LoadLines(FileLines(h, {Numbered(1)}));
        // The setting takes the line as it stands, accepted or not.
        EXPECT_EQ(kiptestmain->GetFontNameSetting(), face);
        const std::string expected = applied ? face : before;
        EXPECT_EQ(kiptestmain->Memo1.font().Name(), expected);
        for (platform::Button* b : AnswerButtons()) EXPECT_EQ(b->font().Name(), expected);
        // The verdict label keeps its own face, since the file's face goes to the question area
        // and the answer buttons.
        EXPECT_EQ(kiptestmain->Label5.font().Name(), S("ＭＳ Ｐゴシック"));
    }
}

TEST_F(MainWindowTest, OnlyAnExactCapitalRSelectsRegularText) {
    const std::pair<const char*, bool> cases[] = {
        {"R", false}, {"r", true}, {"R ", true}, {"", true}, {"B", true}};
    for (const auto& [line, bold] : cases) {
        SCOPED_TRACE(line);
        Header h;
        // Starting from regular text means that a bold result must come from the second load and
        // not from the state at creation.
        h.boldOrRegular = "R";
        LoadLines(FileLines(h, {Numbered(1)}));
        h.boldOrRegular = line;
        LoadLines(FileLines(h, {Numbered(1)}));
        EXPECT_EQ(kiptestmain->Memo1.font().Bold(), bold);
        for (platform::Button* b : AnswerButtons()) EXPECT_EQ(b->font().Bold(), bold);
    }
}

TEST_F(MainWindowTest, LoadOfAMissingFileReportsItAndKeepsTheBank) {
    // Starts the countdown, so that the check below shows the failed load stopping it.
    kiptestmain->Label8Click();
    ASSERT_TRUE(kiptestmain->Timer1.Enabled());
    const std::string path = TempDir() + "/missing.kqb";
    LoadPath(path);

    EXPECT_EQ(fake().Errors(), std::vector<std::string>{S("ﾌｧｲﾙ ") + path + S(" は開けません") + "."});
    // The name of the missing file is taken over before the read fails, although the bank keeps
    // its seven empty lines and the title stays. The answered count is still 0 and not -1, so the
    // round was not reset either.
    EXPECT_EQ(kiptestmain->GetBankFileName().Native(), path);
    EXPECT_FALSE(kiptestmain->Timer1.Enabled());
    EXPECT_FALSE(kiptestmain->BitBtn3.Enabled());
    EXPECT_EQ(kiptestmain->GetBank()->Count(), 7);
    EXPECT_EQ(kiptestmain->Caption(), S("楓舎フリーウェア"));
    EXPECT_EQ(kiptestmain->GetAnsweredCount(), 0);
}

TEST_F(MainWindowTest, FilesShorterThanFiveLinesFailAtTheFirstMissingHeaderLine) {
    struct Case {
        int lines;
        const char* label6;
        int failedIndex;
    };
    const Case cases[] = {{0, "-1", 0}, {1, "-1", 4}, {2, "0", 4}, {3, "0", 4}, {4, "0", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // The checks below expect controls as created and exactly one error, so nothing may be
        // left over from the previous case.
        WindowSetTest::TearDown();
        WindowSetTest::SetUp();
        std::vector<std::string> lines;
        for (int i = 0; i < c.lines; ++i) lines.push_back("T" + std::to_string(i));
        const std::string path = WriteSet(lines);
        LoadPath(path);

        EXPECT_EQ(fake().Errors(), std::vector<std::string>{ListError(c.failedIndex)});
        // Unlike a missing file, a short one does replace the bank, the window title and the
        // record count before the error.
        EXPECT_EQ(kiptestmain->GetBank()->Count(), c.lines);
        EXPECT_EQ(kiptestmain->Caption(), "KipTEST " + path);
        EXPECT_EQ(kiptestmain->GetAnsweredCount(), -1);
        EXPECT_EQ(kiptestmain->Label6.Caption(), c.label6);
        EXPECT_EQ(kiptestmain->K.Caption(), c.lines > 0 ? "T0" : "KipKipTest");
        // Nothing after the failing read ran.
        EXPECT_TRUE(kiptestmain->Memo1.font().Bold());
        EXPECT_EQ(kiptestmain->Label8.Caption(), "Time");
        EXPECT_EQ(kiptestmain->Btn1.Caption(), "&1");
        EXPECT_FALSE(kiptestmain->BitBtn4.Enabled());
        EXPECT_FALSE(kiptestmain->BitBtn3.Enabled());
    }
}

TEST_F(MainWindowTest, FilesOfFiveAndSixLinesLoad) {
    for (int n : {5, 6}) {
        SCOPED_TRACE(n);
        // Every header line but the title is empty, so the time limit falls back to 12. The record
        // count is 0, as (5 - 7) / 6 and (6 - 7) / 6 both round to 0.
        std::vector<std::string> lines(n, "");
        lines[0] = "T";
        LoadLines(lines);
        EXPECT_TRUE(fake().Errors().empty());
        EXPECT_EQ(kiptestmain->Label6.Caption(), "0");
        EXPECT_EQ(kiptestmain->GetTimeLimit(), 12);
        EXPECT_TRUE(kiptestmain->BitBtn3.Enabled());
    }
}

TEST_F(MainWindowTest, CancelledLoadOnlyEnablesStart) {
    kiptestmain->BitBtn1Click();
    EXPECT_TRUE(kiptestmain->BitBtn3.Enabled());
    EXPECT_EQ(kiptestmain->Caption(), S("楓舎フリーウェア"));
    EXPECT_EQ(kiptestmain->Memo1.Text(), "\r\n" + S("      きぷきぷＴＥＳＴ ver 1.3") + "\r\n");
    EXPECT_EQ(kiptestmain->Label4.Caption(), S("出題数"));
    // Only a completed load sets the 10, so the value from creation remains.
    EXPECT_EQ(kiptestmain->GetQuestionsPerRound(), 0);
    EXPECT_FALSE(kiptestmain->BitBtn4.Enabled());

    // With a question on show the countdown goes on.
    LoadLines(NumberedSet(3));
    kiptestmain->BitBtn3Click();
    const std::string question = kiptestmain->Memo1.Text();
    // Start is disabled while a question is on show. This is the state that the cancelled load
    // changes, while the question, its buttons and the timer carry on.
    ASSERT_FALSE(kiptestmain->BitBtn3.Enabled());
    Click(kiptestmain->BitBtn1);
    EXPECT_TRUE(kiptestmain->BitBtn3.Enabled());
    EXPECT_TRUE(kiptestmain->Timer1.Enabled());
    EXPECT_EQ(kiptestmain->Memo1.Text(), question);
    EXPECT_TRUE(kiptestmain->Btn1.Enabled());
}

// ---- conversion of seven-line records -----------------------------------------------------

std::vector<std::string> SevenLineSet(int records) {
    // Seven header lines, then seven lines a record, each named by record and position: "r2.1" is
    // the first line of the second record. The names show which lines a conversion has removed.
    std::vector<std::string> lines = {"T", "", "", "", "", "", ""};
    for (int k = 1; k <= records; ++k)
        for (int i = 1; i <= 7; ++i) lines.push_back("r" + std::to_string(k) + "." + std::to_string(i));
    return lines;
}

TEST_F(MainWindowTest, ConversionDropsTheSeventhLineOfEveryRecord) {
    Click(kiptestmain->N2);  // the seven-line empty set: nothing to do
    EXPECT_EQ(kiptestmain->GetCurrentLine(), 0);
    EXPECT_EQ(kiptestmain->GetBank()->Count(), 7);

    LoadLines(SevenLineSet(2));
    Click(kiptestmain->N2);
    EXPECT_TRUE(fake().messages.empty());
    // The set had 7 + 2 * 7 = 21 lines and loses one for each record. Record 1 now fills indexes 7
    // to 12, so "r2.1" has moved up to 13, where "r1.7" was.
    ASSERT_EQ(kiptestmain->GetBank()->Count(), 19);
    EXPECT_EQ(Line(12), "r1.6");
    EXPECT_EQ(Line(13), "r2.1");
    EXPECT_EQ(Line(18), "r2.6");
    EXPECT_EQ(kiptestmain->GetCurrentLine(), 7);
    EXPECT_EQ(kiptestmain->GetPoolLineCount(), 19);
    // Counted again over the converted lines: (19 - 7) / 6 = 2.
    EXPECT_EQ(kiptestmain->Label6.Caption(), "2");
}

TEST_F(MainWindowTest, FailedConversionLeavesCurrentLineAtTheFailedPosition) {
    LoadLines(SevenLineSet(1));  // 14 lines
    Click(kiptestmain->N2);
    // The conversion removes the line at index 13, which leaves 13 lines, and then moves on by
    // six. Index 19 is past the end, so that access fails.
    EXPECT_EQ(fake().Errors(), std::vector<std::string>{ListError(19)});
    EXPECT_EQ(kiptestmain->GetBank()->Count(), 13);
    EXPECT_EQ(kiptestmain->GetCurrentLine(), 19);
    // The error comes before the figures are refreshed, so the pool still has the 14 lines of the
    // load although the bank holds 13.
    EXPECT_EQ(kiptestmain->GetPoolLineCount(), 14);
    EXPECT_EQ(kiptestmain->Label6.Caption(), "1");

    // Start then fails at the first read of the move, before anything has changed.
    Click(kiptestmain->BitBtn3);
    // The current line is still 19, so Start hits the same index and adds a second, identical
    // error. The bank and the answered count stay as they were.
    EXPECT_EQ(fake().Errors(), (std::vector<std::string>{ListError(19), ListError(19)}));
    EXPECT_EQ(kiptestmain->GetBank()->Count(), 13);
    EXPECT_EQ(kiptestmain->GetAnsweredCount(), -1);
    EXPECT_TRUE(kiptestmain->Btn1.Enabled());
    EXPECT_TRUE(kiptestmain->BitBtn3.Enabled());
    EXPECT_FALSE(kiptestmain->Timer1.Enabled());
}

}  // namespace
