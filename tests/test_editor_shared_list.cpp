// The list the question editor shares with the quiz: the editor works on the quiz's own lines
// and takes over its position and file name at each showing.
#include "test_editor_support.h"

using namespace editor;

namespace {

// ---- the list shared with the quiz ---------------------------------------------------------

TEST_F(EditorTest, ShownBeforeAnyLoadEditsTheQuizsOwnList) {
    ASSERT_NE(kiptestmain->GetBank(), nullptr);
    Form1->Show();
    EXPECT_EQ(Form1->GetEditBank(), kiptestmain->GetBank());
    TypeGroup(kAbcdef);
    Click(Form1->BitBtn6);
    EXPECT_EQ(kiptestmain->GetBank()->Count(), 13);
    EXPECT_EQ(kiptestmain->GetBank()->Get(7), "a") << "the first record, after the whole header";
}

TEST_F(EditorTest, EachShowingTakesOverTheQuizsPositionAndFileName) {
    const std::string quizFile = TempDir() + "/quiz.kqb";
    WriteFile(quizFile, Joined(SetLines(2)));
    fake().dialogAnswers.push_back(DialogPath(quizFile));
    kiptestmain->BitBtn1Click();

    Form1->Show();
    EXPECT_EQ(Form1->GetEditLine(), 7);
    EXPECT_EQ(Form1->GetEditFileName().Native(), quizFile);
    EXPECT_EQ(Form1->Edit2.Text(), "0.0");

    // A file opened in the editor replaces the quiz's lines too.
    const std::string editorFile = Open(SetLines(3));
    EXPECT_EQ(kiptestmain->GetBank()->Count(), 25);
    Press("L");
    Form1->Show();  // already visible: keeps its place
    EXPECT_EQ(Form1->GetEditLine(), 19);
    EXPECT_EQ(Form1->GetEditFileName().Native(), editorFile);

    Click(Form1->BitBtn1);  // the close kind hides the editor
    EXPECT_FALSE(Form1->Visible());
    Form1->Show();
    EXPECT_EQ(Form1->GetEditLine(), 7);
    // The lines it takes over are the file the editor opened, and are named after it.
    EXPECT_EQ(Form1->GetEditFileName().Native(), editorFile);
    EXPECT_EQ(Form1->Edit2.Text(), "0.0");
    EXPECT_EQ(Form1->Label2.Caption(), "3");
    EXPECT_EQ(kiptestmain->GetBank(), Form1->GetEditBank());
}

}  // namespace

// The quiz may make its list afresh (its creation handler run again) while the editor is on
// show. The editor goes on with the list it took over, and takes over the quiz's new one at
// its next showing.
TEST_F(EditorTest, KeepsTheListItTookOverWhenTheQuizMakesANewOne) {
    const std::string quizFile = TempDir() + "/quiz.kqb";
    WriteFile(quizFile, Joined(SetLines(2)));
    fake().dialogAnswers.push_back(DialogPath(quizFile));
    Click(kiptestmain->BitBtn1);
    Click(kiptestmain->N3);
    ASSERT_TRUE(Form1->Visible());
    ASSERT_EQ(Form1->GetEditLine(), 7);

    kiptestmain->FormCreate();
    EXPECT_NE(Form1->GetEditBank(), kiptestmain->GetBank());

    Click(Form1->BitBtn4);  // next
    EXPECT_EQ(Form1->GetEditLine(), 13);
    EXPECT_EQ(Fields(), (Lines{"T", "1.0", "1.1", "1.2", "1.3", "1.4", "1.5"}));
    EXPECT_EQ(Form1->Label1.Caption(), "2");
    EXPECT_EQ(Form1->Label2.Caption(), "2");
    EXPECT_TRUE(fake().messages.empty());

    Click(Form1->BitBtn1);  // hidden; the next showing takes over the quiz's new list
    Click(kiptestmain->N3);
    EXPECT_EQ(Form1->GetEditBank(), kiptestmain->GetBank());
    EXPECT_EQ(Form1->GetEditLine(), 1) << "the header of the new, empty list";
    EXPECT_EQ(Fields(), Lines(7, ""));
    EXPECT_EQ(Form1->Label2.Caption(), "0");
}
