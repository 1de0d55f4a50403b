// The question sheet dialog as a person uses it: reached from the File menu only for a loaded
// file between rounds; worked from the keyboard and read by a screen reader; its choices
// kept for the next run; the weakest questions; a save that fails, or is cancelled while the
// sheet is being made, leaves whatever file was at that name as it was; a file bigger than a
// sheet holds is cut, and the dialog says so.

#include <QAccessible>
#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest/QTest>
#include <filesystem>

#include "forms/WindowSet.h"
#include "support/Environment.h"
#include "support/Modal.h"
#include "test_sheet_support.h"

using namespace quiz;
using namespace sheet;

namespace {

std::string AccessibleName(platform::Control& c) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c.Widget());
    return a ? a->text(QAccessible::Name).toStdString() : "<no accessible interface>";
}

bool AccessiblyDisabled(platform::Control& c) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c.Widget());
    return a && a->state().disabled;
}

TEST_F(SheetTest, OnOfferForALoadedFileBetweenRounds) {
    platform::MenuItem& item = kiptestmain->mondaiyoshi;
    EXPECT_FALSE(item.Enabled()) << "nothing loaded yet";
    Click(item);
    EXPECT_EQ(kiptestmain->SheetWindow(), nullptr);

    LoadLines(NumberedSet(12));
    EXPECT_TRUE(item.Enabled());
    Click(kiptestmain->BitBtn3);
    EXPECT_FALSE(item.Enabled()) << "during a round";
    while (kiptestmain->GetRoundOver() == 0) AnswerShown(false);
    EXPECT_TRUE(item.Enabled()) << "the round is over";

    TSheetForm& w = OpenSheetDialog();
    EXPECT_EQ(w.note_.Caption(), S("用紙に載せる問題: 12 問"));
    EXPECT_EQ(w.roundRadio_.Caption(), S("出題数 10 問(&N)"));
}

TEST_F(SheetTest, WorkedFromTheKeyboardAndReadByAScreenReader) {
    LoadLines(NumberedSet(12));
    TSheetForm& w = OpenSheetDialog();
    Activate(w.Window());
    // As a screen reader reads them: the mnemonic's "&" gone, its letter kept in brackets as
    // Japanese captions write it.
    const std::pair<platform::Control*, const char*> names[] = {
        {&w.questionsBox_, "出題"},
        {&w.allRadio_, "すべて(A)"},
        {&w.roundRadio_, "出題数 10 問(N)"},
        {&w.weakestRadio_, "苦手な問題(W)"},
        {&w.choicesBox_, "選択肢"},
        {&w.fileOrderRadio_, "ファイルの順(F)"},
        {&w.turnedRadio_, "並べ替える(R)"},
        {&w.keyCheck_, "解答を付ける(K)"},
        {&w.hintsCheck_, "ヒントを付ける(H)"},
        {&w.printButton_, "印刷(P)…"},
        {&w.pdfButton_, "PDFに保存(S)…"},
        {&w.cancelButton_, "キャンセル"},
        {&w.note_, "用紙に載せる問題: 12 問"},
    };
    for (const auto& [control, name] : names) EXPECT_EQ(AccessibleName(*control), name);
    EXPECT_TRUE(AccessiblyDisabled(w.weakestRadio_)) << "no history yet";

    // The focus starts on the questions chosen; Tab goes through the dialog in order, a group
    // of radio buttons being one stop, and round to the start.
    EXPECT_TRUE(w.allRadio_.Focused());
    const std::pair<const platform::Control*, const char*> order[] = {{&w.fileOrderRadio_, "ファイルの順"},
                                                                      {&w.keyCheck_, "解答を付ける"},
                                                                      {&w.hintsCheck_, "ヒントを付ける"},
                                                                      {&w.printButton_, "印刷"},
                                                                      {&w.pdfButton_, "PDFに保存"},
                                                                      {&w.cancelButton_, "キャンセル"},
                                                                      {&w.allRadio_, "すべて"}};
    for (const auto& [control, name] : order) {
        PressKey(Qt::Key_Tab);
        EXPECT_TRUE(control->Focused()) << "Tab should reach " << name;
    }

    // The mnemonics choose, an arrow key moves within a group, Space turns a check box.
    PressKey(Qt::Key_N, Qt::AltModifier);
    WaitUntil([&] { return w.roundRadio_.Checked(); }, "出題数 chosen by Alt+N");
    PressKey(Qt::Key_R, Qt::AltModifier);
    WaitUntil([&] { return w.turnedRadio_.Checked(); }, "並べ替える chosen by Alt+R");
    PressKey(Qt::Key_Up);
    EXPECT_TRUE(w.fileOrderRadio_.Checked());
    PressKey(Qt::Key_K, Qt::AltModifier);
    WaitUntil([&] { return !w.keyCheck_.Checked(); }, "the key turned off by Alt+K");
    PressKey(Qt::Key_Space);
    EXPECT_TRUE(w.keyCheck_.Checked());

    // Alt+S saves, under the suggested name beside the question file; Escape cancels.
    const std::string pdf = TempDir() + "/keys.pdf";
    fake().dialogAnswers.push_back(DialogPath(pdf));
    PressKey(Qt::Key_S, Qt::AltModifier);
    WaitUntil([&] { return !w.Visible(); }, "the sheet saved by Alt+S");
    EXPECT_FALSE(ReadFile(pdf).empty());
    ASSERT_FALSE(fake().dialogs.empty());
    EXPECT_EQ(fake().dialogs.back().fileName.Native(),
              std::filesystem::path(kiptestmain->GetBankFileName().Native())
                  .replace_filename("set-問題.pdf")
                  .string());
    TSheetForm& again = OpenSheetDialog();
    Activate(again.Window());
    const size_t dialogs = fake().dialogs.size();
    PressKey(Qt::Key_Escape);
    EXPECT_FALSE(again.Visible());
    EXPECT_EQ(fake().dialogs.size(), dialogs) << "no file dialog";
}

TEST_F(SheetTest, ChoicesAreKeptForTheNextRun) {
    LoadLines(NumberedSet(12));
    TSheetForm& w = OpenSheetDialog();
    Click(w.roundRadio_);
    Click(w.turnedRadio_);
    Click(w.keyCheck_);
    Click(w.hintsCheck_);
    Click(w.cancelButton_);

    // The program ends and starts again.
    forms::DestroyWindowSet();
    forms::CreateWindowSet();
    LoadLines(NumberedSet(12));
    TSheetForm& next = OpenSheetDialog();
    EXPECT_TRUE(next.roundRadio_.Checked());
    EXPECT_TRUE(next.turnedRadio_.Checked());
    EXPECT_FALSE(next.keyCheck_.Checked());
    EXPECT_TRUE(next.hintsCheck_.Checked());
    EXPECT_TRUE(next.roundRadio_.Focused());
}

TEST_F(SheetTest, TheWeakestQuestionsAreTheOnesMissed) {
    LoadLines(NumberedSet(12));
    Click(kiptestmain->BitBtn3);
    std::set<int> missed;
    for (int i = 0; kiptestmain->GetRoundOver() == 0; ++i) {
        if (i % 3 == 0) missed.insert(Shown());
        AnswerShown(i % 3 != 0);
    }
    ASSERT_EQ(missed.size(), 4u);
    TSheetForm& w = OpenSheetDialog();
    ASSERT_FALSE(AccessiblyDisabled(w.weakestRadio_));
    Click(w.weakestRadio_);
    EXPECT_EQ(w.note_.Caption(), S("用紙に載せる問題: 4 問"));
    const std::string pdf = TempDir() + "/weakest.pdf";
    SavePdf(w, pdf);
    const std::string text = PdfText(pdf);
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(Holds(text, ". q" + std::to_string(k) + "\n"), missed.count(k) == 1) << "question " << k;
    EXPECT_TRUE(Holds(text, "4. q"));
    EXPECT_TRUE(Holds(text, "/ 4"));
}

TEST_F(SheetTest, ASaveThatFailsLeavesTheOldFileAndSaysWhy) {
    LoadLines(NumberedSet(20));
    const std::string dir = TempDir();
    const std::string old = "%PDF an older sheet";
    WriteFile(dir + "/old.pdf", old);
    std::filesystem::create_directory(dir + "/folder.pdf");
    const struct {
        const char* name;
        std::string target;
        std::string error;
        bool full;
    } cases[] = {
        {"no such folder", dir + "/無い/x.pdf", S("ﾌｧｲﾙ ") + dir + S("/無い/x.pdf を作成できません."), false},
        {"a folder of that name", dir + "/folder.pdf", S("ﾌｧｲﾙ ") + dir + S("/folder.pdf を作成できません."),
         false},
        {"the disk fills up", dir + "/old.pdf", S("ｽﾄﾘｰﾑへの書き込みｴﾗｰ."), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake().messages.clear();
        TSheetForm& w = OpenSheetDialog();
        if (c.full) {
            FileSizeLimit limit(4096);
            ASSERT_TRUE(limit.ok());
            SavePdf(w, c.target);
        } else {
            SavePdf(w, c.target);
        }
        EXPECT_EQ(fake().Errors(), std::vector<std::string>{c.error});
        EXPECT_TRUE(w.Visible()) << "the dialog stays for another try";
        EXPECT_EQ(ReadFile(dir + "/old.pdf"), old);
        EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"folder.pdf", "old.pdf"})) << "nothing left behind";
        Click(w.cancelButton_);
    }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFullSpeed = false;
#else
constexpr bool kFullSpeed = true;
#endif

TEST_F(SheetTest, ABigFileIsCutToTheLimitAndACancelledSaveLeavesNoFile) {
    LoadLines(NumberedSet(100000));
    TSheetForm& w = OpenSheetDialog();
    const std::string limit = std::to_string(questions::kSheetLimit);
    EXPECT_EQ(w.note_.Caption(), S("問題は 100000") +
                                     S(" 問ありますが、1 枚の問題用紙に載せるのは初めから ") + limit +
                                     S(" 問までです。"));
    const std::string dir = TempDir();
    const std::string target = dir + "/big.pdf";
    WriteFile(target, "%PDF an older sheet");

    // Cancelled while the sheet is being made: the progress window's button.
    {
        auto answer = WhenOpen<QProgressDialog>("the progress window", [](QProgressDialog& d) {
            auto* cancel = d.findChild<QPushButton*>();
            if (!cancel) return d.cancel();
            QTest::mouseClick(cancel, Qt::LeftButton, Qt::NoModifier, cancel->rect().center());
        });
        SavePdf(w, target);
    }
    EXPECT_TRUE(fake().Errors().empty());
    EXPECT_EQ(ReadFile(target), "%PDF an older sheet");
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"big.pdf"});
    EXPECT_TRUE(w.Visible());

    // Left to run, the progress window shows and the sheet holds the limit. Under the address
    // sanitizer the ten thousand questions take minutes: the limit is checked by the fast build.
    if (!kFullSpeed) return;
    {
        auto answer = WhenOpen<QProgressDialog>("the progress window", [](QProgressDialog&) {});
        SavePdf(w, target);
    }
    ASSERT_TRUE(fake().Errors().empty()) << fake().Errors()[0];
    const std::string text = PdfText(target);
    EXPECT_TRUE(Holds(text, "\n" + limit + ". q" + limit + "\n"));
    EXPECT_FALSE(Holds(text, ". q" + std::to_string(questions::kSheetLimit + 1) + "\n"));
    EXPECT_TRUE(Holds(text, "/ " + limit));
}

}  // namespace
