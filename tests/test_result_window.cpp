// The result window: figures and date on showing, score lines, saving the two logs.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "questions/Errors.h"
#include "questions/SafeFile.h"
#include "support/Act.h"
#include "support/WindowSetTest.h"

namespace {

namespace fs = std::filesystem;

class ResultWindowTest : public WindowSetTest {
protected:
    // Loads a question file into the quiz through its Load button.
    void LoadQuiz(const std::string& title) {
        const std::string path = TempDir() + "/set.kqb";
        // Seven header lines: the title, a font size, a font face, a time and three empty ones.
        // The records start right after them.
        std::string text = title + "\r\n12\r\n" + S("ＭＳ 明朝") + "\r\n10\r\n\r\n\r\n\r\n";
        // The three records are identical, so the caption "c" is correct whichever record is on
        // show, and a test need not know the order.
        for (int r = 0; r < 3; ++r) text += "h\r\nq\r\nc\r\nw1\r\nw2\r\nw3\r\n";
        WriteFile(path, text);
        fake().dialogAnswers.push_back(DialogPath(path));
        kiptestmain->BitBtn1Click();
    }
};

TEST_F(ResultWindowTest, ShowingBeforeAnyLoadShowsZerosAndToday) {
    fake().date = "2027/01/02";
    Form2->Show();
    EXPECT_EQ(Form2->Label2.Caption(), "0");
    EXPECT_EQ(Form2->Label3.Caption(), "0");
    EXPECT_EQ(Form2->Label4.Caption(), "2027/01/02");
}

// The date is read when the window goes from hidden to visible. The second Show() finds it visible
// and keeps the old date; closing and showing again picks up the new one.
TEST_F(ResultWindowTest, FiguresRefreshOnlyWhenShownFromHidden) {
    fake().date = "2027/01/02";
    Form2->Show();
    fake().date = "2027/01/03";
    Form2->Show();  // already visible: only brought to the front
    EXPECT_EQ(Form2->Label4.Caption(), "2027/01/02");

    Click(Form2->BitBtn1);  // the close kind hides the window
    EXPECT_FALSE(Form2->Visible());
    Form2->Show();
    EXPECT_EQ(Form2->Label4.Caption(), "2027/01/03");
}

TEST_F(ResultWindowTest, AfterLoadBeforeStartShowsMinusOneQuestions) {
    LoadQuiz("Set A");
    Form2->Show();
    EXPECT_EQ(Form2->Label2.Caption(), "0");
    // Loading sets the count of questions to -1, and the first Start raises it to 0. Shown between
    // the two, the window gives the raw value.
    EXPECT_EQ(Form2->Label3.Caption(), "-1");
}

TEST_F(ResultWindowTest, EndOfRoundShowsThePercentageAndQuestionsSet) {
    LoadQuiz("Set A");
    kiptestmain->All1Click();  // three questions a round
    kiptestmain->BitBtn3Click();
    // Every record's correct answer is "c": right, wrong, right.
    for (bool right : {true, false, true}) {
        // No break ends the search, so the last fitting button wins. For a wrong answer three
        // buttons fit, and it does not matter which one is pressed.
        platform::Button* chosen = nullptr;
        for (platform::Button* b :
             {&kiptestmain->Btn1, &kiptestmain->Btn2, &kiptestmain->Btn3, &kiptestmain->Btn4})
            if ((b->Caption() == "c") == right) chosen = b;
        ASSERT_NE(chosen, nullptr);
        Click(*chosen);
    }
    ASSERT_TRUE(Form2->Visible());
    // 2 of 3 is 66.67 percent; the fraction is cut off, not rounded up to 67.
    EXPECT_EQ(Form2->Label2.Caption(), "66");
    EXPECT_EQ(Form2->Label3.Caption(), "3");
}

TEST_F(ResultWindowTest, ScoreLineBeforeAnyLoadEndsWithDefaultTitle) {
    Form2->Show();
    Click(Form2->BtnInsert);
    // Name, percentage, count, date and title, taken here from the initial texts: "NAME" from the
    // edit field, and "KipKipTest" as the title while no file is loaded.
    EXPECT_EQ(Form2->Memo2.Text(), "NAME  0%  0  2026/12/16 KipKipTest\r\n");
}

TEST_F(ResultWindowTest, ScoreLinesUseCaptionsOfTheLastShowing) {
    LoadQuiz(S("漢字テスト"));
    Form2->Show();
    TypeInto(Form2->Edit1, "山田");
    fake().date = "2027/05/05";  // not read again until the next showing
    Click(Form2->BtnInsert);
    Click(Form2->BtnInsert);
    const std::string line = S("山田") + "  0%  -1  2026/12/16 " + S("漢字テスト") + "\r\n";
    // Each press adds a whole line, even if nothing has changed since the last one.
    EXPECT_EQ(Form2->Memo2.Text(), line + line);
    EXPECT_EQ(Form2->Memo1.Text(), "");
}

TEST_F(ResultWindowTest, ABreakPastedIntoTheNameStaysOnTheScoreLine) {
    Form2->Show();
    PasteInto(Form2->Edit1, "山\r\n田");
    Click(Form2->BtnInsert);
    // The pasted CR LF counts as one break and becomes one space, so the entry stays a single
    // line.
    EXPECT_EQ(Form2->Memo2.Text(), S("山 田") + "  0%  0  2026/12/16 KipKipTest\r\n");
}

TEST_F(ResultWindowTest, ScoreLineAfterTypedTextStartsOnANewLine) {
    Form2->Show();
    TypeInto(Form2->Memo2, "note");
    Click(Form2->BtnInsert);
    // The break goes in front of the score line here, since the typed text has none at its end,
    // and no break follows. In an empty log the line ends with one instead.
    EXPECT_EQ(Form2->Memo2.Text(), "note\r\nNAME  0%  0  2026/12/16 KipKipTest");
}

// One way to save a log. The members are functions because the test parameters are built before a
// test has its windows; Form2 is read when they are called.
struct SaveCase {
    const char* name;
    void (*press)();
    platform::Memo& (*log)();
    const char* defaultName;
};
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the window fixture, so each TEST_P below runs once for the answer log and
// once for the question log.
class ResultWindowSaveTest : public ResultWindowTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(ResultWindowSaveTest, SavesTheLogByteForByteOverAnOldFile) {
    const SaveCase& c = GetParam();
    // CR LF lines, a byte that is not valid Shift-JIS, and a tail typed without a break.
    const std::string text = S("1.   ×  ア -> イ") + "\r\n    hint\r\n" + "\x81\xFF" + "\r\nend";
    c.log().SetText(text);
    const std::string dir = TempDir();
    const std::string native = dir + "/" + "結果.txt";
    WriteFile(native, std::string(500, 'x'));  // longer than the log: must not leave a tail
    fake().dialogAnswers.push_back(DialogPath(native));

    c.press();

    EXPECT_TRUE(fake().Errors().empty());
    // The text must be written as bytes: decoding it and encoding it again could change the
    // invalid pair, and a line-wise write could add a break after "end".
    EXPECT_EQ(ReadFile(native), text);
    EXPECT_EQ(FilesIn(dir).size(), 1u);  // no temporary file left beside it
    ASSERT_EQ(fake().dialogs.size(), 1u);
    const auto& request = fake().dialogs[0];
    EXPECT_TRUE(request.save);
    // The name offered is the log's default; the file written is the one the dialog answers with.
    EXPECT_EQ(request.fileName.Native(), c.defaultName);
    EXPECT_EQ(request.defaultExt, "txt");
    EXPECT_EQ(request.filter, "*.txt|*.txt|*.*|*.*");
}

TEST_P(ResultWindowSaveTest, CancelWritesNothingAndTheNameIsResetEachTime) {
    const SaveCase& c = GetParam();
    const std::string dir = TempDir();
    const std::string path = dir + "/first.txt";
    c.log().SetText("one\r\n");
    fake().dialogAnswers.push_back(DialogPath(path));
    c.press();
    ASSERT_EQ(ReadFile(path), "one\r\n");

    c.log().SetText("two\r\n");
    fake().dialogAnswers.push_back(std::nullopt);
    c.press();

    // Still the first text: the cancelled save did not reuse the path chosen before.
    EXPECT_EQ(ReadFile(path), "one\r\n");
    EXPECT_EQ(FilesIn(dir).size(), 1u);
    ASSERT_EQ(fake().dialogs.size(), 2u);
    // The default is offered again, not "first.txt" from the save before.
    EXPECT_EQ(fake().dialogs[1].fileName.Native(), c.defaultName);
    EXPECT_TRUE(fake().Errors().empty());
}

TEST_P(ResultWindowSaveTest, PathInAMissingFolderIsReportedAndLogKept) {
    const SaveCase& c = GetParam();
    c.log().SetText("kept\r\n");
    const std::string path = TempDir() + "/no such folder/log.txt";
    fake().dialogAnswers.push_back(DialogPath(path));

    c.press();

    ASSERT_EQ(fake().Errors().size(), 1u);
    EXPECT_EQ(fake().Errors()[0], S("ﾌｧｲﾙ ") + path + S(" を作成できません."));
    // The missing folder is not created on the way, and the log stays in the window so that it can
    // be saved elsewhere.
    EXPECT_FALSE(fs::exists(fs::path(path).parent_path()));
    EXPECT_EQ(c.log().Text(), "kept\r\n");
}

// The last argument names the runs after the case, so a failure reads "Answers" or "Questions" in
// place of a number.
INSTANTIATE_TEST_SUITE_P(
    Logs, ResultWindowSaveTest,
    ::testing::Values(SaveCase{"Answers", [] { Click(Form2->BtnWrite); },
                               []() -> platform::Memo& { return Form2->Memo1; }, "kotae.txt"},
                      SaveCase{"Questions", [] { Click(Form2->BitBtn2); },
                               []() -> platform::Memo& { return Form2->Memo2; }, "mondai.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

// A write that runs out of room half way: the old file must survive untouched.
TEST_F(ResultWindowTest, FailedWriteLeavesTheOldFileIntact) {
    const std::string dir = TempDir();
    const std::string path = dir + "/kotae.txt";
    WriteFile(path, "old log\r\n");
    Form2->Memo1.SetText(std::string(64 * 1024, 'a'));
    fake().dialogAnswers.push_back(DialogPath(path));

    // A file size limit makes the write fail even for a user who may write anywhere.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process. When it is ignored, the write past the limit returns an
    // error that the program can report.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Lowers the soft limit alone. The hard limit stays, so the old value can be set again without
    // special rights. 64 KiB of log cannot fit into 4096 bytes.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Click(Form2->BtnWrite);
    // Put back before the checks: a failing ASSERT leaves the test at once, and the limit would
    // then hold for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    ASSERT_EQ(fake().Errors().size(), 1u);
    EXPECT_EQ(fake().Errors()[0], S("ｽﾄﾘｰﾑへの書き込みｴﾗｰ."));
    EXPECT_EQ(ReadFile(path), "old log\r\n");
    // The half-written data must not stay behind under another name either.
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"kotae.txt"});
}

TEST(SaveBytesToFileTest, SavingThroughALinkReplacesTheFileItNames) {
    const std::string dir = TempDir();
    WriteFile(dir + "/real.txt", "old");
    fs::permissions(dir + "/real.txt", fs::perms(0640));
    // The target is relative and is resolved from the link's own folder, not from the working
    // directory.
    fs::create_symlink("real.txt", dir + "/link.txt");

    questions::SaveBytesToFile(Native(dir + "/link.txt"), "new\r\n");

    // Renaming a new file onto the link's path would replace the link itself and leave real.txt
    // with its old text.
    EXPECT_TRUE(fs::is_symlink(dir + "/link.txt"));
    EXPECT_EQ(ReadFile(dir + "/real.txt"), "new\r\n");
    EXPECT_EQ(fs::status(dir + "/real.txt").permissions(), fs::perms(0640));
}

TEST(SaveBytesToFileTest, AFolderIsNotReplaced) {
    const std::string dir = TempDir();
    fs::create_directory(dir + "/sub");
    // Called directly and not through a button, so the exception reaches the test instead of the
    // error report.
    EXPECT_THROW(questions::SaveBytesToFile(Native(dir + "/sub"), "x"), questions::EFCreateError);
    EXPECT_TRUE(fs::is_directory(dir + "/sub"));
}

}  // namespace
