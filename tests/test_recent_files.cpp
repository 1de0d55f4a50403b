// ファイル → 最近使ったファイル: the question files loaded last, newest first, kept between runs
// as the file system names them, loaded again from the menu, and the open dialogs starting
// where the last one was.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>
#include <QTreeView>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Modal.h"
#include "support/PartlyReal.h"
#include "test_quiz_support.h"

using namespace quiz;
namespace fs = std::filesystem;

namespace {

class RecentFilesTest : public WindowSetTest {
protected:
    // Another run of the program: new windows, the same settings.
    static void Restart() {
        // The old windows go first, then the fake's records, then the new windows are made. After
        // a restart the lists of dialogs and errors therefore hold what the new run caused and
        // nothing older.
        forms::DestroyWindowSet();
        fake().Reset();
        forms::CreateWindowSet();
    }
};

// Looked up anew on each call, since Restart() replaces the windows and a menu pointer kept from
// before would dangle.
QMenu* submenu() { return kiptestmain->saikin.Action()->menu(); }

// The file entries as the user sees them: caption and tooltip.
struct Entry {
    QString text, tip;
    friend bool operator==(const Entry&, const Entry&) = default;
};
// gtest finds this by argument type and prints an entry readably when a comparison fails.
void PrintTo(const Entry& e, std::ostream* os) {
    *os << e.text.toStdString() << " | " << e.tip.toStdString();
}

// Leaves out hidden actions, separators and the item that clears the list, so an empty result
// means that no file is offered.
std::vector<Entry> entries() {
    std::vector<Entry> out;
    for (QAction* a : submenu()->actions())
        if (a->isVisible() && !a->isSeparator() && a->text() != QStringLiteral("履歴を消去"))
            out.push_back({a->text(), a->toolTip()});
    return out;
}

// The caption must match in full, with the place number and its "&", so a lookup also checks the
// place: "&2 a.kqb" is not found once that file has moved to the top.
QAction* entry(const QString& text) {
    for (QAction* a : submenu()->actions())
        if (a->isVisible() && a->text() == text) return a;
    ADD_FAILURE() << "no visible entry " << text.toStdString();
    return nullptr;
}

// A question file of `records` numbered records, titled `title`, at `path`.
std::string writeSet(const std::string& path, const std::string& title, int records = 3) {
    Header h;
    // Different titles let a test tell from the title caption which file was really loaded.
    h.title = title;
    WriteFile(path, Joined(NumberedSet(records, h)));
    return path;
}

// Place 1, "f5.kqb" and folder /d give the caption "&1 f5.kqb" and the tooltip "/d/f5.kqb". An
// ampersand in the name is not doubled here, so this suits plain names.
Entry expected(int place, const std::string& name, const std::string& folder) {
    return {QString::fromStdString("&" + std::to_string(place) + " " + name),
            QString::fromStdString(folder + "/" + name)};
}

}  // namespace

TEST_F(RecentFilesTest, TheLastEightLoadedNewestFirstFromEveryWayInAndKeptBetweenRuns) {
    const std::string dir = TempDir() + "/recent-order";
    fs::create_directories(dir);
    for (int i = 0; i < 10; ++i) writeSet(dir + "/f" + std::to_string(i) + ".kqb", "t" + std::to_string(i));

    EXPECT_TRUE(entries().empty());
    EXPECT_FALSE(entry(QStringLiteral("履歴を消去"))->isEnabled()) << "nothing to clear yet";
    for (int i = 0; i < 9; ++i) LoadPath(dir + "/f" + std::to_string(i) + ".kqb");  // the quiz's Load
    LoadPath(dir + "/f3.kqb");                                                      // again: moves up
    kiptestmain->OpenFile(Native(dir + "/f9.kqb"));  // the command line, the file manager
    Form1->Show();
    fake().dialogAnswers.push_back(DialogPath(dir + "/f5.kqb"));
    Click(Form1->BitBtn2);  // the editor's 開く
    ASSERT_EQ(fake().Errors(), Lines{});

    // After f0 to f8 the list is f8 down to f1, as f0 fell out. Loading f3 again moves it up
    // without a second entry. f9 then pushes out f1, and f5 moves from sixth place to the first.
    const std::vector<Entry> want = {expected(1, "f5.kqb", dir), expected(2, "f9.kqb", dir),
                                     expected(3, "f3.kqb", dir), expected(4, "f8.kqb", dir),
                                     expected(5, "f7.kqb", dir), expected(6, "f6.kqb", dir),
                                     expected(7, "f4.kqb", dir), expected(8, "f2.kqb", dir)};
    EXPECT_EQ(entries(), want);
    EXPECT_TRUE(entry(QStringLiteral("履歴を消去"))->isEnabled());

    Restart();
    EXPECT_EQ(entries(), want);
    // The next Load's dialog starts in the folder of the file loaded last.
    Click(kiptestmain->BitBtn1);
    ASSERT_EQ(fake().dialogs.size(), 1u);
    EXPECT_EQ(fake().dialogs[0].initialDir.Native(), dir);
}

TEST_F(RecentFilesTest, ChoosingOneLoadsItAndOneThatIsGoneIsToldAndLeaves) {
    const std::string dir = TempDir() + "/recent-choose";
    fs::create_directories(dir);
    const std::string a = writeSet(dir + "/a.kqb", "Title A", 3);
    const std::string b = writeSet(dir + "/b.kqb", "Title B", 4);
    LoadPath(a);
    LoadPath(b);
    ASSERT_EQ(kiptestmain->K.Caption(), "Title B");

    // b was loaded last, so a stands in second place. Choosing it must do what the Load button
    // does and also swap the two entries.
    entry(QStringLiteral("&2 a.kqb"))->trigger();
    EXPECT_EQ(fake().Errors(), Lines{});
    EXPECT_EQ(kiptestmain->GetBankFileName().Native(), a);
    EXPECT_EQ(kiptestmain->K.Caption(), "Title A");
    EXPECT_EQ(kiptestmain->Label6.Caption(), "3");
    EXPECT_EQ(kiptestmain->Caption(), "KipTEST " + a);
    EXPECT_TRUE(kiptestmain->BitBtn3.Enabled()) << "ready to start, as after Load";
    EXPECT_EQ(entries(), (std::vector<Entry>{expected(1, "a.kqb", dir), expected(2, "b.kqb", dir)}));

    // Removing the file does not touch the list by itself; the entry goes when it is chosen and
    // the load fails.
    fs::remove(b);
    entry(QStringLiteral("&2 b.kqb"))->trigger();
    ASSERT_EQ(fake().Errors().size(), 1u) << "the usual error message";
    EXPECT_NE(fake().Errors()[0].find("b.kqb"), std::string::npos);
    EXPECT_EQ(entries(), (std::vector<Entry>{expected(1, "a.kqb", dir)}));
    Restart();
    // The removal was stored as well: a new run does not bring the missing file back.
    EXPECT_EQ(entries(), (std::vector<Entry>{expected(1, "a.kqb", dir)}));

    entry(QStringLiteral("履歴を消去"))->trigger();
    EXPECT_TRUE(entries().empty());
    EXPECT_FALSE(entry(QStringLiteral("履歴を消去"))->isEnabled());
    Restart();
    // Clearing the list is kept between runs too, and with it goes the folder that the next dialog
    // would have started in.
    EXPECT_TRUE(entries().empty());
    Click(kiptestmain->BitBtn1);
    ASSERT_EQ(fake().dialogs.size(), 1u);
    EXPECT_TRUE(fake().dialogs[0].initialDir.empty()) << "no file loaded: the dialog's own start";
}

TEST_F(RecentFilesTest, NamesStayTheFileSystemsBytes) {
    // Not UTF-8, with an ampersand and a comma: shown with "?" and a single "&", kept exactly.
    const std::string tmp = TempDir();
    // The byte 0xFF cannot occur in UTF-8, so this folder name does not survive a trip through a
    // Unicode string.
    const std::string dir = tmp + "/recent-\xff-names";
    fs::create_directories(dir);
    const std::string odd = writeSet(dir + "/caf\xe9 & co, 1.kqb", "Odd");
    const std::string plain = writeSet(dir + "/plain.kqb", "Plain");
    kiptestmain->OpenFile(Native(odd));
    // Loaded second, so the odd name takes place 2 and is found at index 1 below.
    kiptestmain->OpenFile(Native(plain));
    Restart();
    const std::vector<Entry> shown = entries();
    ASSERT_EQ(shown.size(), 2u);
    // A menu reads "&" as the mark of a shortcut key and "&&" as a plain ampersand. The tooltip
    // has no such rule and keeps a single one.
    EXPECT_EQ(shown[1].text, QStringLiteral("&2 caf? && co, 1.kqb"));
    EXPECT_EQ(shown[1].tip, QString::fromStdString(tmp + "/recent-?-names/caf? & co, 1.kqb"));

    entry(QStringLiteral("&2 caf? && co, 1.kqb"))->trigger();
    EXPECT_EQ(fake().Errors(), Lines{});
    // The "?" in the caption cannot be turned back into the byte 0xE9, so the path to load has to
    // be kept apart from the text shown.
    EXPECT_EQ(kiptestmain->GetBankFileName().Native(), odd);
    EXPECT_EQ(kiptestmain->K.Caption(), "Odd");
}

TEST_F(RecentFilesTest, OnlyBetweenRounds) {
    LoadLines(NumberedSet(3));
    EXPECT_TRUE(kiptestmain->saikin.Action()->isEnabled());
    Click(kiptestmain->BitBtn3);
    EXPECT_FALSE(kiptestmain->saikin.Action()->isEnabled()) << "a round runs";
    // Ten questions a round, the three records again and again.
    for (int i = 0; i < 10 && kiptestmain->GetRoundOver() == 0; ++i) Answer(true);
    ASSERT_EQ(kiptestmain->GetRoundOver(), 1);
    EXPECT_TRUE(kiptestmain->saikin.Action()->isEnabled());
    Click(kiptestmain->BitBtn3);
    EXPECT_FALSE(kiptestmain->saikin.Action()->isEnabled()) << "the next round";
}

// Qt's own dialog starts in that folder too, and shows its columns whole.
TEST_F(RecentFilesTest, QtsDialogStartsWhereTheLastFileWasWithItsColumnsWhole) {
    const std::string dir = TempDir() + "/recent-real";
    fs::create_directories(dir);
    const std::string a = writeSet(dir + "/a.kqb", "A");
    kiptestmain->OpenFile(Native(a));
    Restart();
    UsePartlyReal real;
    QString startDir;
    std::vector<std::pair<int, int>> widths;  // each column's width and what its heading needs
    // Set up before the click, because the dialog is modal and the click returns after it has
    // closed. The lambda fills startDir and widths by reference.
    auto load = WhenFileDialogOpens([&](QFileDialog& d) {
        startDir = d.directory().absolutePath();
        auto* tree = d.findChild<QTreeView*>(QStringLiteral("treeView"));
        if (tree)
            for (int i = 1; i < tree->header()->count(); ++i)
                widths.emplace_back(tree->header()->sectionSize(i), tree->header()->sectionSizeHint(i));
        // Closes the dialog without a choice, which lets the click below return.
        d.reject();
    });
    Click(kiptestmain->BitBtn1);
    ASSERT_TRUE(load->Answered());
    EXPECT_EQ(startDir, QString::fromStdString(dir));
    // Column 0, the name, was skipped. If the dialog had no such tree view, the list would be
    // empty and this check would fail.
    ASSERT_EQ(widths.size(), 3u) << "size, type and date beside the name";
    for (const auto& [width, needed] : widths) EXPECT_GE(width, needed);
}
