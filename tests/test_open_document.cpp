// The file the program has open, as the windows share it: answers go into the history under
// the file the quiz's lines came from, also after the editor's 開く; a new file's header is
// written under its own labels; the question sheet's key, by default, is not all ア; the recent
// files name files as the file system does; and the keys a keyboard user needs in a round and
// after it.
#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <QtTest/QTest>
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "forms/Kipedit.h"
#include "support/HistoryQuery.h"
#include "test_sheet_support.h"

using namespace quiz;
namespace fs = std::filesystem;

namespace {

class OpenDocumentTest : public WindowSetTest {};

std::string writeSet(const std::string& path, const std::string& title, int records) {
    Header h;
    h.title = title;
    WriteFile(path, Joined(FileLines(h, [&] {
                  std::vector<Record> rs;
                  for (int k = 1; k <= records; ++k) rs.push_back(Numbered(k));
                  return rs;
              }())));
    return path;
}

// The editor's 開く, the open dialog answering with `path`.
void openInEditor(const std::string& path) {
    Click(kiptestmain->N3);
    fake().dialogAnswers.push_back(DialogPath(path));
    Click(Form1->BitBtn2);
}

}  // namespace

TEST_F(OpenDocumentTest, AnswersAfterTheEditorOpensAnotherFileAreThatFilesAnswers) {
    const std::string dir = TempDir();
    const std::string first = writeSet(dir + "/first.kqb", "First", 3);
    const std::string second = writeSet(dir + "/second.kqb", "Second", 4);
    LoadPath(first);
    Click(kiptestmain->BitBtn3);
    AnswerShown(true);  // a question of the first file, in a round over it

    openInEditor(second);
    Click(Form1->BitBtn1);
    ASSERT_EQ(kiptestmain->GetBank()->Get(0), "Second") << "the editor's 開く replaces the quiz's lines";
    AnswerShown(false);  // the round goes on over the second file's lines
    while (kiptestmain->GetRoundOver() == 0) AnswerShown(true);
    Click(kiptestmain->BitBtn3);  // a new round, still over the second file
    AnswerShown(true);

    EXPECT_EQ(Query("SELECT count(*) FROM answers WHERE file = '" + first + "'"), "1");
    EXPECT_EQ(Query("SELECT count(*) FROM answers WHERE file = '" + second + "'"),
              std::to_string(kiptestmain->GetQuestionsPerRound()));
    EXPECT_EQ(Query("SELECT group_concat(DISTINCT substr(question, 1, 1)) FROM answers"), "q");
    EXPECT_EQ(Query("SELECT count(*) FROM answers a JOIN rounds r ON a.round = r.id WHERE a.file <> r.file"),
              "0")
        << "each round belongs to the file its answers do";
    EXPECT_EQ(Query("SELECT title FROM rounds WHERE file = '" + second + "' LIMIT 1"), "Second");
    // The quiz still names the file it loaded, as it always has.
    EXPECT_EQ(kiptestmain->Caption(), "KipTEST " + first);
}

TEST_F(OpenDocumentTest, ANewFilesHeaderIsWrittenUnderItsOwnLabels) {
    // No file loaded: the editor shows the header of the empty set under its labels.
    Click(kiptestmain->N3);
    ASSERT_TRUE(Form1->Visible());
    EXPECT_EQ((std::vector<std::string>{Form1->Label5.Caption(), Form1->Label6.Caption(),
                                        Form1->Label7.Caption(), Form1->Label8.Caption()}),
              (std::vector<std::string>{"FontSize", "Font", "Time", "BorR"}));
    TypeInto(Form1->Edit1, "My title");
    TypeInto(Form1->Edit2, "14");
    TypeInto(Form1->Edit4, "20");
    TypeInto(Form1->Edit5, "B");
    Click(Form1->BitBtn5);  // 変更
    EXPECT_EQ(Form1->Edit1.Text(), "My title");
    EXPECT_EQ(Form1->Edit2.Text(), "14");
    EXPECT_EQ(Form1->Edit4.Text(), "20");

    const std::string path = TempDir() + "/new.kqb";
    fake().dialogAnswers.push_back(DialogPath(path));
    Click(Form1->BitBtn3);  // 保存
    ASSERT_TRUE(fake().Errors().empty()) << fake().Errors()[0];
    Lines saved;
    const std::string bytes = ReadFile(path);
    for (size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
        saved.push_back(bytes.substr(at, end - at));
    ASSERT_GE(saved.size(), 5u);
    EXPECT_EQ(Lines(saved.begin(), saved.begin() + 5), (Lines{"My title", "14", "", "20", "B"}));

    // Loaded, the file's header is what the quiz applies.
    LoadPath(path);
    EXPECT_EQ(kiptestmain->K.Caption(), "My title");
    EXPECT_EQ(kiptestmain->GetTimeLimit(), 20);
    EXPECT_EQ(kiptestmain->GetFontSizeSetting(), 14);
}

TEST_F(OpenDocumentTest, TheSheetsKeyByDefaultIsNotEveryAnswerA) {
    LoadLines(NumberedSet(12));
    TSheetForm& w = sheet::OpenSheetDialog();
    ASSERT_TRUE(w.turnedRadio_.Checked()) << "choices turned on first use";
    const std::string pdf = TempDir() + "/key.pdf";
    sheet::SavePdf(w, pdf);
    const std::vector<std::string> pages = sheet::PdfPages(pdf);
    ASSERT_FALSE(pages.empty());
    // The key page: "1 ウ", "2 ア" ...
    std::set<std::string> letters;
    int keys = 0;
    const QString key = QString::fromStdString(pages.back());
    for (auto m = QRegularExpression(QStringLiteral("(\\d+) ([アイウエ])")).globalMatch(key); m.hasNext();
         ++keys)
        letters.insert(m.next().captured(2).toStdString());
    EXPECT_EQ(keys, 12);
    EXPECT_GT(letters.size(), 1u) << "a key that reads ア, ア, ア…";
}

TEST_F(OpenDocumentTest, RecentFilesAreNamedAsTheFileSystemNamesThem) {
    const std::string path = writeSet(TempDir() + "/問題 한국어.kqb", "Korean", 2);
    kiptestmain->OpenFile(questions::FilePath::FromNative(path));
    QAction* first = nullptr;
    for (QAction* a : kiptestmain->saikin.Action()->menu()->actions())
        if (a->isVisible() && !a->isSeparator()) {
            first = a;
            break;
        }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(), QStringLiteral("&1 問題 한국어.kqb"));
    EXPECT_EQ(first->toolTip(), QString::fromStdString(path));
}

// H asks for the hint and P pauses and resumes the countdown during a round, as the Hint
// button and a click on the time do; between rounds P does nothing.
TEST_F(OpenDocumentTest, HintAndPauseKeysDuringARound) {
    LoadLines(NumberedSet(3));
    Activate(kiptestmain->Window());
    QTest::keyClick(kiptestmain->Window(), Qt::Key_P);
    EXPECT_FALSE(kiptestmain->Timer1.Enabled()) << "no round: nothing to pause";

    Click(kiptestmain->BitBtn3);
    Activate(kiptestmain->Window());
    ASSERT_TRUE(kiptestmain->Timer1.Enabled());
    QTest::keyClick(kiptestmain->Window()->focusWidget(), Qt::Key_P);
    EXPECT_FALSE(kiptestmain->Timer1.Enabled()) << "paused";
    QTest::keyClick(kiptestmain->Window()->focusWidget(), Qt::Key_P);
    EXPECT_TRUE(kiptestmain->Timer1.Enabled()) << "resumed";

    const std::string hint = Line(kiptestmain->GetCurrentLine());
    QTest::keyClick(kiptestmain->Window()->focusWidget(), Qt::Key_H);
    ASSERT_EQ(fake().messages.size(), 1u) << "the hint's message box";
    EXPECT_EQ(fake().messages[0].caption, S("ヒント"));
    EXPECT_EQ(fake().messages[0].text, hint);
    EXPECT_EQ(kiptestmain->GetAnsweredCount(), 0) << "neither key answers";
}

// The result window comes up on the key that answered the round's last question: that key,
// and the next digit pressed at once, answer nothing there and are no name; typing a name
// afterwards works, and Escape closes the window.
TEST_F(OpenDocumentTest, TheKeyThatEndsARoundIsNoNameAndEscapeClosesTheResults) {
    LoadLines(NumberedSet(3));
    Click(kiptestmain->BitBtn3);
    for (int i = 0; i < 20 && kiptestmain->GetRoundOver() == 0; ++i) {
        Activate(kiptestmain->Window());
        const std::vector<std::string> captions = Captions();
        const auto at = std::find(captions.begin(), captions.end(), CorrectOnShow()) - captions.begin();
        QTest::keyClick(kiptestmain->Window()->focusWidget(), Qt::Key(Qt::Key_1 + at));
    }
    ASSERT_EQ(kiptestmain->GetRoundOver(), 1);
    ASSERT_TRUE(Form2->Visible());
    Activate(Form2->Window());
    QWidget* field = Form2->Edit1.Widget();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_2);
    QTest::keyClick(field, Qt::Key_1);
    EXPECT_EQ(Form2->Edit1.Text(), "NAME");

    QTest::qWait(1100);
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, "21");
    EXPECT_EQ(Form2->Edit1.Text(), "NAME21") << "a name typed afterwards keeps its digits";

    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(Form2->Visible());
    EXPECT_TRUE(kiptestmain->Visible());
}
