// Edits made in the editor and not saved are never lost without a question: quitting, or
// loading another file over them, first asks "変更を保存しますか？" (保存 / 保存しない /
// キャンセル). Nothing asks when nothing was edited.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/Modal.h"
#include "support/PartlyReal.h"
#include "test_quiz_support.h"

using namespace quiz;
using platform::SaveChoice;
namespace fs = std::filesystem;

namespace {

class UnsavedEditsTest : public WindowSetTest {
protected:
    void SetUp() override {
        WindowSetTest::SetUp();
        dir_ = TempDir() + "/unsaved-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(dir_);
        file_ = dir_ + "/set.kqb";
        other_ = dir_ + "/other.kqb";
        WriteFile(file_, Joined(NumberedSet(3)));
        WriteFile(other_, Joined(NumberedSet(5)));
        LoadPath(file_);
        Form1->Show();
    }
    std::string dir_, file_, other_;
};

size_t questionsAsked() { return fake().saveQuestions.size(); }

// Each edit the editor makes, from the window as the user reaches it.
struct Edit {
    const char* name;
    std::function<void()> make;
};
void PrintTo(const Edit& e, std::ostream* os) { *os << e.name; }

const Edit kEdits[] = {
    {"Change",
     [] {
         TypeInto(Form1->Edit2, "new hint");
         Click(Form1->BitBtn5);
     }},
    {"Add", [] { Click(Form1->BitBtn6); }},
    {"Clear", [] { Click(Form1->BitBtn9); }},
    {"Move",
     [] {
         Click(Form1->BitBtn4);  // to the first record
         Click(Form1->BitBtn10);
     }},
    {"Face", [] { Choose(Form1->ComboBox1, 2); }},
    {"Size", [] { Choose(Form1->ComboBox3, 3); }},
};

class EachEdit : public UnsavedEditsTest, public ::testing::WithParamInterface<Edit> {};

}  // namespace

TEST_P(EachEdit, AsksBeforeQuittingAndCancelKeepsEverything) {
    GetParam().make();
    const std::vector<std::string> edited = linesOf(*kiptestmain->GetBank());
    fake().saveAnswers = {SaveChoice::Cancel};
    Click(kiptestmain->Close1);
    ASSERT_EQ(questionsAsked(), 1u);
    EXPECT_EQ(fake().saveQuestions[0].text, S("変更を保存しますか？"));
    EXPECT_EQ(fake().saveQuestions[0].caption, S("KipKip TEST ver1.3"));
    EXPECT_TRUE(kiptestmain->Visible());
    EXPECT_TRUE(Form1->Visible());
    EXPECT_EQ(linesOf(*kiptestmain->GetBank()), edited);
    EXPECT_EQ(fake().dialogs.size(), 1u) << "only the Load's: no save dialog";

    fake().saveAnswers = {SaveChoice::Discard};
    Click(kiptestmain->BitBtn2);
    EXPECT_EQ(questionsAsked(), 2u);
    EXPECT_FALSE(kiptestmain->Visible()) << "保存しない quits";
    EXPECT_EQ(ReadFile(file_), Joined(NumberedSet(3))) << "the file is as it was";
}

INSTANTIATE_TEST_SUITE_P(Edits, EachEdit, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnsavedEditsTest, NothingAsksWhenNothingWasEdited) {
    // Going through the records, playing a whole round (which moves records inside the list)
    // and loading files are no edits.
    Click(Form1->BitBtn4);
    Click(Form1->BitBtn7);
    Click(Form1->BitBtn8);
    Click(kiptestmain->BitBtn3);
    for (int i = 0; i < 10 && kiptestmain->GetRoundOver() == 0; ++i) Answer(i != 1);
    ASSERT_EQ(kiptestmain->GetRoundOver(), 1);
    ASSERT_NE(linesOf(*kiptestmain->GetBank()), NumberedSet(3)) << "the round reordered the records";
    LoadPath(other_);
    kiptestmain->Window()->close();  // the window's close box
    EXPECT_EQ(questionsAsked(), 0u);
    EXPECT_FALSE(kiptestmain->Visible());
}

TEST_F(UnsavedEditsTest, SaveWritesTheEditsThenQuits_ACancelledOrFailedSaveDoesNot) {
    TypeInto(Form1->Edit2, "saved hint");
    Click(Form1->BitBtn5);
    const std::string edited = Joined(linesOf(*kiptestmain->GetBank()));

    // 保存, then the save dialog cancelled: nothing is written and the program stays.
    fake().saveAnswers = {SaveChoice::Save};
    kiptestmain->Window()->close();
    EXPECT_TRUE(kiptestmain->Visible());
    ASSERT_EQ(fake().dialogs.size(), 2u);
    EXPECT_TRUE(fake().dialogs[1].save);
    EXPECT_EQ(fake().dialogs[1].fileName.Native(), file_) << "as the editor's 保存 starts";

    // 保存 into a folder that is not there: the usual error, and the program stays.
    fake().saveAnswers = {SaveChoice::Save};
    fake().dialogAnswers.push_back(DialogPath(dir_ + "/missing/set.kqb"));
    Click(kiptestmain->Close1);
    EXPECT_EQ(fake().Errors().size(), 1u);
    EXPECT_TRUE(kiptestmain->Visible());

    // 保存 over the file: written through the safe save, then the program quits.
    fake().saveAnswers = {SaveChoice::Save};
    fake().dialogAnswers.push_back(DialogPath(file_));
    Click(kiptestmain->Close1);
    EXPECT_EQ(questionsAsked(), 3u);
    EXPECT_EQ(ReadFile(file_), edited);
    EXPECT_EQ(FilesIn(dir_), (std::vector<std::string>{"other.kqb", "set.kqb"})) << "no temporary left";
    EXPECT_FALSE(kiptestmain->Visible());
}

TEST_F(UnsavedEditsTest, LoadingAnotherFileOverTheEditsAsksFirst) {
    Click(Form1->BitBtn6);
    const std::vector<std::string> edited = linesOf(*kiptestmain->GetBank());

    // キャンセル: no dialog, no load, the edits stay.
    fake().saveAnswers = {SaveChoice::Cancel};
    fake().dialogAnswers.push_back(DialogPath(other_));
    Click(kiptestmain->BitBtn1);
    EXPECT_EQ(questionsAsked(), 1u);
    EXPECT_EQ(fake().dialogs.size(), 1u) << "the open dialog never opened";
    EXPECT_EQ(linesOf(*kiptestmain->GetBank()), edited);
    // From the recent files and the editor's 開く alike.
    fake().saveAnswers = {SaveChoice::Cancel, SaveChoice::Cancel};
    for (QAction* a : kiptestmain->saikin.Action()->menu()->actions())
        if (a->text() == QStringLiteral("&1 set.kqb")) a->trigger();
    Click(Form1->BitBtn2);
    EXPECT_EQ(questionsAsked(), 3u);
    EXPECT_EQ(fake().dialogs.size(), 1u);
    EXPECT_EQ(linesOf(*kiptestmain->GetBank()), edited);

    // 保存しない: the other file replaces them, and with them the question.
    fake().saveAnswers = {SaveChoice::Discard};
    Click(kiptestmain->BitBtn1);
    EXPECT_EQ(linesOf(*kiptestmain->GetBank()), NumberedSet(5));
    EXPECT_EQ(linesOf(*Form1->GetEditBank()), NumberedSet(5));
    EXPECT_EQ(ReadFile(file_), Joined(NumberedSet(3)));

    // 保存 from the editor's 開く: saved first, then the file chosen is opened.
    Click(Form1->BitBtn9);
    fake().saveAnswers = {SaveChoice::Save};
    fake().dialogAnswers.push_back(DialogPath(other_));
    fake().dialogAnswers.push_back(DialogPath(file_));
    Click(Form1->BitBtn2);
    EXPECT_EQ(questionsAsked(), 5u);
    EXPECT_EQ(ReadFile(other_), Joined(NumberedSet(5))) << "saved: the clearing only emptied the fields";
    EXPECT_EQ(linesOf(*Form1->GetEditBank()), NumberedSet(3));
    Click(kiptestmain->Close1);
    EXPECT_EQ(questionsAsked(), 5u) << "nothing left unsaved";
    EXPECT_FALSE(kiptestmain->Visible());
}

// Qt's own box: its three buttons, Escape cancels, 保存しない goes on.
TEST_F(UnsavedEditsTest, TheRealQuestion) {
    Click(Form1->BitBtn6);
    UsePartlyReal real;
    real->realFileDialogs = false;
    real->realQuestions = true;
    QStringList buttons;
    QString text;
    auto cancel = WhenOpen<QMessageBox>("the save question", [&](QMessageBox& box) {
        text = box.text();
        for (QAbstractButton* b : box.buttons()) buttons << b->text();
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    Click(kiptestmain->Close1);
    ASSERT_TRUE(cancel->Answered());
    EXPECT_EQ(text, QStringLiteral("変更を保存しますか？"));
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"キャンセル", "保存", "保存しない"}));
    EXPECT_TRUE(kiptestmain->Visible());

    auto discard = WhenOpen<QMessageBox>("the save question", [&](QMessageBox& box) {
        for (QAbstractButton* b : box.buttons())
            if (b->text() == QStringLiteral("保存しない")) QTest::mouseClick(b, Qt::LeftButton);
    });
    Click(kiptestmain->Close1);
    ASSERT_TRUE(discard->Answered());
    EXPECT_FALSE(kiptestmain->Visible());
}
