// Opening and saving question files in the question editor.
#include "test_editor_support.h"

using namespace editor;

namespace {

// ---- files ---------------------------------------------------------------------------------

TEST_F(EditorTest, OpeningAShortFilePadsItToSevenLinesAndShowsTheHeader) {
    const std::string path = Open({"Title", "x", "y"});
    EXPECT_TRUE(fake().Errors().empty());
    EXPECT_EQ(Bank(), (Lines{"Title", "x", "y", "", "", "", ""}));
    EXPECT_EQ(Form1->GetEditLine(), 1);
    EXPECT_EQ(Fields(), (Lines{"Title", "x", "y", "", "", "", ""}));
    EXPECT_EQ(FieldNames(), HeaderNames());
    EXPECT_EQ(Form1->Caption(), "KipEdit " + path);
    EXPECT_EQ(Form1->GetEditFileName().Native(), path);
}

TEST_F(EditorTest, OpenStartsFromThePreviousChoiceAndSetsTheFilter) {
    const std::string path = Open(SetLines(1));
    // An empty answer cancels the dialog, so this click records what the dialog was given but must
    // leave the loaded lines alone.
    fake().dialogAnswers.push_back(std::nullopt);
    Click(Form1->BitBtn2);
    ASSERT_EQ(fake().dialogs.size(), 2u);
    EXPECT_EQ(fake().dialogs[0].fileName.Native(), "");
    EXPECT_EQ(fake().dialogs[1].fileName.Native(), path);
    EXPECT_FALSE(fake().dialogs[1].save);
    EXPECT_EQ(fake().dialogs[1].defaultExt, "kqb");
    EXPECT_EQ(fake().dialogs[1].filter,
              S("問題ファイル(*.kqb)|*.kqb|問題ファイル(*.dat)|*dat|CSV (*.csv)|*.csv|すべて|*.*"));
    EXPECT_EQ(Bank(), SetLines(1));
}

TEST_F(EditorTest, OpeningAMissingFileIsReportedAndChangesOnlyTheFileName) {
    Open(SetLines(1));
    Press("N");
    const Lines fields = Fields();
    const std::string caption = Form1->Caption();
    const std::string missing = TempDir() + "/missing.kqb";
    fake().dialogAnswers.push_back(DialogPath(missing));
    Click(Form1->BitBtn2);
    EXPECT_EQ(fake().Errors(), Lines{S("ﾌｧｲﾙ ") + missing + S(" は開けません.")});
    EXPECT_EQ(Form1->GetEditFileName().Native(), missing);
    EXPECT_EQ(Bank(), SetLines(1));
    EXPECT_EQ(Fields(), fields);
    EXPECT_EQ(Form1->Caption(), caption);
}

TEST_F(EditorTest, SaveWritesTheLinesToTheChosenFile) {
    const std::string opened = Open(SetLines(1));
    Press("N");
    const std::string caption = Form1->Caption();
    const std::string target = TempDir() + "/copy.kqb";
    fake().dialogAnswers.push_back(DialogPath(target));
    Click(Form1->BitBtn3);

    EXPECT_EQ(ReadFile(target), Joined(SetLines(1)));
    ASSERT_EQ(fake().dialogs.size(), 2u);
    EXPECT_TRUE(fake().dialogs[1].save);
    EXPECT_EQ(fake().dialogs[1].fileName.Native(), opened);
    EXPECT_EQ(fake().dialogs[1].defaultExt, "kqb");
    EXPECT_EQ(fake().dialogs[1].filter,
              S("問題ファイル (*.kqb)|*.kqb|問題ファイル (*.dat)|*.dat|CSV (*.csv)|*.csv|すべて|*.*"));
    EXPECT_EQ(Form1->GetEditFileName().Native(), target);
    // The caption was set on opening and still names that file, although the editor's file name is
    // now the copy.
    EXPECT_EQ(Form1->Caption(), caption);
    EXPECT_EQ(Form1->GetEditLine(), 7);

    // A cancelled second save shows that the dialog starts from the last saved path and that
    // cancelling keeps it.
    fake().dialogAnswers.push_back(std::nullopt);
    Click(Form1->BitBtn3);
    EXPECT_EQ(fake().dialogs[2].fileName.Native(), target);
    EXPECT_EQ(Form1->GetEditFileName().Native(), target);
}

}  // namespace
