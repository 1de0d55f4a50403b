// File names as the file system spells them: names with characters Shift-JIS lacks load and
// save under exactly that name, and the windows show them in their CP932 form, "?" for what
// CP932 cannot hold.
#include <QFileDialog>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Lines.h"
#include "support/Modal.h"
#include "support/PartlyReal.h"
#include "support/WindowSetTest.h"

namespace {

namespace fs = std::filesystem;

struct NameCase {
    const char* name;
    const char* folder;      // on disk (UTF-8)
    const char* file;        // on disk, without the extension
    const char* seenFolder;  // as a window shows it
    const char* seenFile;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

const NameCase kNames[] = {
    // 〜 is U+301C, as Japanese input methods type it; CP932 shows it as ～ (U+FF5E).
    {"WaveDash", "問題集〜café", "テスト〜1", "問題集～caf?", "テスト～1"},
    {"Accents", "dossier", "résumé", "dossier", "r?sum?"},
    {"Emoji", "絵文字😀", "quiz🎌", "絵文字?", "quiz?"},
    // 0x5C, the path separator's byte, is the second byte of both in CP932.
    {"SecondByte5C", "表", "ソフト表", "表", "ソフト表"},
};

// A question file with Shift-JIS content, written as it would be on a Windows disk.
std::string SetText() {
    std::string text = S("名前の試験") + "\r\n12\r\n" + S("ＭＳ 明朝") + "\r\n10\r\n\r\n\r\n\r\n";
    for (int r = 0; r < 2; ++r)
        text += S("ヒント") + "\r\nq/" + std::to_string(r) + "\r\nc\r\nw1\r\nw2\r\n\x81\xFF\r\n";
    return text;
}

Lines Split(const std::string& text) {
    Lines out;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\r\n", at);
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

void Press(platform::Control& button) { QTest::mouseClick(button.Widget(), Qt::LeftButton); }

class FileNameTest : public WindowSetTest, public ::testing::WithParamInterface<NameCase> {
protected:
    void SetUp() override {
        WindowSetTest::SetUp();
        root_ = TempDir();
        folder_ = root_ + "/" + GetParam().folder;
        fs::create_directory(folder_);
    }

    // The file's name on disk, and as the windows show it (CP932).
    std::string Native(const std::string& suffix) const { return folder_ + "/" + GetParam().file + suffix; }
    std::string Shown(const std::string& suffix) const {
        return root_ + "/" + S(GetParam().seenFolder) + "/" + S(GetParam().seenFile) + suffix;
    }
    // What the user reads in the title bar.
    QString Seen(const std::string& suffix) const {
        return QString::fromStdString(root_ + "/" + GetParam().seenFolder + "/" + GetParam().seenFile +
                                      suffix);
    }

    std::string root_;
    std::string folder_;
};

TEST_P(FileNameTest, MainWindowLoadsTheFileAndShowsItsName) {
    const std::string path = Native(".kqb");
    WriteFile(path, SetText());
    fake().dialogAnswers.push_back(DialogPath(path));
    Press(kiptestmain->BitBtn1);

    EXPECT_EQ(fake().Errors(), Lines{});
    EXPECT_EQ(linesOf(*kiptestmain->GetBank()), Split(SetText()));
    EXPECT_EQ(kiptestmain->GetBankFileName().Native(), path);
    EXPECT_EQ(kiptestmain->Caption(), "KipTEST " + Shown(".kqb"));
    EXPECT_EQ(kiptestmain->Window()->windowTitle(), "KipTEST " + Seen(".kqb"));
    EXPECT_EQ(kiptestmain->K.Caption(), S("名前の試験"));
}

TEST_P(FileNameTest, AMissingFileIsReportedUnderItsShownName) {
    const std::string path = Native("2.kqb");
    fake().dialogAnswers.push_back(DialogPath(path));
    Press(kiptestmain->BitBtn1);

    EXPECT_EQ(fake().Errors(), Lines{S("ﾌｧｲﾙ ") + Shown("2.kqb") + S(" は開けません.")});
    EXPECT_EQ(kiptestmain->GetBankFileName().Native(), path);
}

TEST_P(FileNameTest, EditorOpensAndSavesUnderExactlyThatName) {
    const std::string opened = Native(".kqb");
    WriteFile(opened, SetText());
    Form1->Show();
    fake().dialogAnswers.push_back(DialogPath(opened));
    Press(Form1->BitBtn2);

    EXPECT_EQ(fake().Errors(), Lines{});
    EXPECT_EQ(linesOf(*Form1->GetEditBank()), Split(SetText()));
    EXPECT_EQ(Form1->Caption(), S("KipEdit ") + Shown(".kqb"));
    EXPECT_EQ(Form1->Window()->windowTitle(), QString::fromUtf8("KipEdit ") + Seen(".kqb"));

    // Save starts from the name opened, and writes under the name chosen.
    const std::string saved = Native("-copy.kqb");
    fake().dialogAnswers.push_back(DialogPath(saved));
    Press(Form1->BitBtn3);

    EXPECT_EQ(fake().Errors(), Lines{});
    ASSERT_EQ(fake().dialogs.size(), 2u);
    EXPECT_EQ(fake().dialogs[1].fileName.Native(), opened);
    EXPECT_EQ(ReadFile(saved), SetText());
    EXPECT_EQ(Form1->GetEditFileName().Native(), saved);
    const std::string file = GetParam().file;
    EXPECT_EQ(FilesIn(folder_), (std::vector<std::string>{file + "-copy.kqb", file + ".kqb"}));
}

TEST_P(FileNameTest, ResultWindowSavesBothLogsUnderExactlyThatName) {
    Form2->Show();
    const std::string log = S("1.   ×  ア -> イ") + "\r\n    " + S("ヒント") + "\r\n\x81\xFF\r\nend";
    struct Save {
        platform::Memo& memo;
        platform::Control& button;
        const char* defaultName;
        std::string suffix;
    };
    const Save saves[] = {{Form2->Memo1, Form2->BtnWrite, "kotae.txt", "-kotae.txt"},
                          {Form2->Memo2, Form2->BitBtn2, "mondai.txt", "-mondai.txt"}};
    std::vector<std::string> expected;
    for (const Save& s : saves) {
        SCOPED_TRACE(s.defaultName);
        fake().dialogs.clear();
        s.memo.SetText(log + s.defaultName);
        fake().dialogAnswers.push_back(DialogPath(Native(s.suffix)));
        Press(s.button);

        EXPECT_EQ(fake().Errors(), Lines{});
        ASSERT_EQ(fake().dialogs.size(), 1u);
        EXPECT_EQ(fake().dialogs[0].fileName.Native(), s.defaultName);
        EXPECT_EQ(ReadFile(Native(s.suffix)), log + s.defaultName);
        expected.push_back(GetParam().file + s.suffix);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesIn(folder_), expected);
}

INSTANTIATE_TEST_SUITE_P(Names, FileNameTest, ::testing::ValuesIn(kNames),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Qt's own dialog ---------------------------------------------------------------------------

// Qt's real file dialog.
class RealDialogTest : public WindowSetTest {
protected:
    void SetUp() override {
        WindowSetTest::SetUp();
        real_ = std::make_unique<UsePartlyReal>();
    }
    void TearDown() override {
        real_.reset();
        WindowSetTest::TearDown();
    }

    std::unique_ptr<UsePartlyReal> real_;
};

TEST_F(RealDialogTest, ChosenNamesGoToTheFileSystemUntouched) {
    const std::string folder = TempDir() + "/問題集〜café";
    fs::create_directory(folder);
    const std::string opened = folder + "/テスト〜1.kqb";
    WriteFile(opened, SetText());

    // The main window's Load: the user picks the file.
    QStringList filters;
    auto load = WhenFileDialogOpens([&](QFileDialog& d) {
        filters = d.nameFilters();
        TypeFileName(opened);
    });
    Press(kiptestmain->BitBtn1);
    ASSERT_TRUE(load->Answered());
    EXPECT_EQ(filters, (QStringList{"問題ﾌｧｲﾙ (*.kqb)", "問題ﾌｧｲﾙ (*.dat)", "CSV (*.csv)", "すべて (*)"}));
    EXPECT_EQ(kiptestmain->GetBankFileName().Native(), opened);
    EXPECT_EQ(linesOf(*kiptestmain->GetBank()), Split(SetText()));
    EXPECT_EQ(kiptestmain->Window()->windowTitle(),
              QString::fromStdString("KipTEST " + folder.substr(0, folder.rfind('/')) +
                                     "/問題集～caf?/テスト～1.kqb"));

    // The editor's Save starts where the editor's file is and writes the name typed.
    Form1->Show();
    QString startDir;
    QStringList startFiles;
    auto save = WhenFileDialogOpens([&](QFileDialog& d) {
        filters = d.nameFilters();
        startDir = d.directory().absolutePath();
        startFiles = d.selectedFiles();
        TypeFileName("コピー〜2.kqb");
    });
    Press(Form1->BitBtn3);
    EXPECT_EQ(filters,
              (QStringList{"問題ファイル (*.kqb)", "問題ファイル (*.dat)", "CSV (*.csv)", "すべて (*)"}));
    EXPECT_EQ(startDir, QString::fromStdString(folder));
    EXPECT_EQ(startFiles, QStringList{QString::fromStdString(opened)});
    EXPECT_EQ(ReadFile(folder + "/コピー〜2.kqb"), SetText());
    EXPECT_EQ(Form1->GetEditFileName().Native(), folder + "/コピー〜2.kqb");
}

}  // namespace
