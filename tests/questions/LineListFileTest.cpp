/*
 * Saves and loads line lists through real files and checks three things: the bytes on disk, the
 * lines in memory and the exact text of the exceptions. The fixture takes a temporary folder
 * before a test and deletes it afterwards, so what a test creates is gone when it ends. Failure
 * tests check the text or type of the error, then that the list, the old file or the folder is as
 * it was. The last test also changes limits of the whole process and has to put them back before
 * it checks anything.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "questions/Errors.h"
#include "questions/LineList.h"
#include "support/Files.h"
#include "support/Lines.h"

namespace {

namespace fs = std::filesystem;
using questions::EFCreateError;
using questions::EFOpenError;
using questions::EWriteError;
using questions::FilePath;
using questions::LineList;
using namespace std::string_literals;

// A full message is kFile, the path as shown, then one of the two endings. Escapes fix the bytes,
// so the comparison does not depend on how this source is encoded.
const std::string kFile = "\xCC\xA7\xB2\xD9 ";  // ﾌｧｲﾙ
const std::string kCannotOpen = " \x82\xCD\x8A\x4A\x82\xAF\x82\xDC\x82\xB9\x82\xF1";
const std::string kCannotCreate = " \x82\xF0\x8D\xEC\x90\xAC\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1";

class LineListFile : public testing::Test {
protected:
    void SetUp() override { dir_ = TempDir(); }
    void TearDown() override { fs::remove_all(dir_); }

    // The name must be relative: joining an absolute path would drop dir_ and leave the temporary
    // folder.
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

// ---- Loading -----------------------------------------------------------------------------

TEST_F(LineListFile, LoadSplitsFileAndReplacesContent) {
    // The s suffix keeps the NUL and what follows it; a plain literal would end there. CR LF, LF
    // and CR each end a line, "last" ends at the NUL, and "after" is not loaded.
    WriteFile(path("q.kqb"), "title\r\n12\n\xFF\x81\rlast\0after\r\n"s);
    LineList list = listOf({"old"});
    list.LoadFromFile(FilePath::FromNative(path("q.kqb")));
    EXPECT_EQ(linesOf(list), (Lines{"title", "12", "\xFF\x81", "last"}));
}

TEST_F(LineListFile, LoadEmptyFileGivesEmptyList) {
    WriteFile(path("empty.kqb"), "");
    LineList list = listOf({"old"});
    list.LoadFromFile(FilePath::FromNative(path("empty.kqb")));
    EXPECT_EQ(list.Count(), 0);
}

// Names as the file system spells them (UTF-8 here), with what the messages show of them.
struct NameCase {
    std::string native;
    std::string shown;
};
// A character CP932 lacks becomes one question mark whatever its length: two bytes for the é, four
// for the emoji. The 0x5C case matters because that byte alone is a backslash, which byte-wise
// path handling could take for a separator.
const std::vector<NameCase> kNames = {
    {"wave\xE3\x80\x9C", "wave\x81\x60"},              // 〜 U+301C, as input methods type it
    {"caf\xC3\xA9", "caf?"},                           // é: not in CP932
    {"x\xF0\x9F\x98\x80", "x?"},                       // an emoji
    {"\xE8\xA1\xA8\xE3\x82\xBD", "\x95\x5C\x83\x5C"},  // 表ソ: 0x5C as second byte
    {"bad\xFF", "bad?"},                               // not UTF-8 at all
};

TEST_F(LineListFile, NamesAreTheFileSystemsUntouched) {
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.shown);
        // The name in the folder and in the file: a folder of such a name must work too.
        const std::string folder = path(c.native);
        fs::create_directory(folder);
        const std::string file = folder + "/" + c.native + ".kqb";
        WriteFile(file, "x\r\n\x96\xE2\r\n");

        LineList list;
        list.LoadFromFile(FilePath::FromNative(file));
        EXPECT_EQ(linesOf(list), (Lines{"x", "\x96\xE2"}));

        const std::string copy = folder + "/" + c.native + "-copy.kqb";
        list.SaveToFile(FilePath::FromNative(copy));
        // Reading the copy back under the native name shows that the save used exactly those bytes
        // for the name.
        EXPECT_EQ(ReadFile(copy), "x\r\n\x96\xE2\r\n");

        // Only the case's own part is replaced by its shown form; dir_ goes in unchanged, so the
        // temporary folder's path has to be ASCII.
        const std::string shownFolder = dir_.string() + "/" + c.shown;
        try {
            list.LoadFromFile(FilePath::FromNative(folder + "/" + c.native + "-missing.kqb"));
            // ADD_FAILURE lets the loop go on to the next name, where FAIL would leave the test.
            ADD_FAILURE() << "no error";
        } catch (const EFOpenError& e) {
            EXPECT_EQ(std::string(e.what()),
                      kFile + shownFolder + "/" + c.shown + "-missing.kqb" + kCannotOpen);
        }
        try {
            list.SaveToFile(FilePath::FromNative(folder + "/none/" + c.native));
            ADD_FAILURE() << "no error";
        } catch (const EFCreateError& e) {
            EXPECT_EQ(std::string(e.what()), kFile + shownFolder + "/none/" + c.shown + kCannotCreate);
        }
        EXPECT_EQ(linesOf(list), (Lines{"x", "\x96\xE2"}));
    }
}

TEST_F(LineListFile, LoadFailureKeepsListAndNamesPath) {
    // A missing file, a folder and a file in a missing folder. On POSIX a folder can be opened for
    // reading and fails only at the read, yet it must give the same open error.
    const std::vector<std::string> unreadable = {path("missing.kqb"), dir_.string(), path("no-folder/q.kqb")};
    for (const auto& p : unreadable) {
        SCOPED_TRACE(p);
        LineList list = listOf({"keep", "me"});
        try {
            list.LoadFromFile(FilePath::FromNative(p));
            ADD_FAILURE() << "no error";
        } catch (const EFOpenError& e) {
            EXPECT_EQ(std::string(e.what()), kFile + p + kCannotOpen);  // ASCII: shown as it is
        }
        EXPECT_EQ(linesOf(list), (Lines{"keep", "me"}));
    }
}

// ---- Saving ------------------------------------------------------------------------------

TEST_F(LineListFile, SaveWritesCrLfAndRoundTrips) {
    const Lines lines = {"title", "", " 12 ", "\xFF\x81", "\x96\xE2\x91\xE8/a"};
    const LineList list = listOf(lines);
    list.SaveToFile(FilePath::FromNative(path("q.kqb")));
    EXPECT_EQ(ReadFile(path("q.kqb")), "title\r\n\r\n 12 \r\n\xFF\x81\r\n\x96\xE2\x91\xE8/a\r\n");
    EXPECT_EQ(linesOf(list), lines);  // saving leaves the list as it was

    LineList back;
    back.LoadFromFile(FilePath::FromNative(path("q.kqb")));
    EXPECT_EQ(linesOf(back), lines);
    // The folder holds the saved file alone, so a helper file left behind by the save would fail
    // here.
    EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{"q.kqb"});
}

TEST_F(LineListFile, SaveEmptyListWritesEmptyFile) {
    // The old content is longer than the new, so a save that overwrote without truncating would
    // leave some of it.
    WriteFile(path("q.kqb"), "much longer old content\r\n");
    LineList().SaveToFile(FilePath::FromNative(path("q.kqb")));
    EXPECT_TRUE(fs::exists(path("q.kqb")));
    EXPECT_EQ(fs::file_size(path("q.kqb")), 0u);
    LineList back = listOf({"old"});
    back.LoadFromFile(FilePath::FromNative(path("q.kqb")));
    EXPECT_EQ(back.Count(), 0);
}

TEST_F(LineListFile, SaveHandlesLinesLongerThanItsBuffer) {
    // Lines of 3 MB and 1 MB stand between one-letter lines, so a lost, repeated or reordered
    // piece shows up.
    const Lines lines = {"a", std::string(3 << 20, 'x'), "b", std::string(1 << 20, 'y'), "c"};
    listOf(lines).SaveToFile(FilePath::FromNative(path("big.kqb")));
    LineList back;
    back.LoadFromFile(FilePath::FromNative(path("big.kqb")));
    EXPECT_EQ(linesOf(back), lines);
}

TEST_F(LineListFile, SaveKeepsPermissionsOfExistingFile) {
    WriteFile(path("q.kqb"), "old\r\n");
    // 0640 differs from the 0644 a new file gets below, so a save that simply made a new file
    // would be noticed.
    fs::permissions(path("q.kqb"), fs::perms(0640));
    listOf({"new"}).SaveToFile(FilePath::FromNative(path("q.kqb")));
    EXPECT_EQ(fs::status(path("q.kqb")).permissions() & fs::perms::mask, fs::perms(0640));

    // The umask belongs to the process, so it is set just for this save. With 022 the usual 0666
    // becomes 0644.
    const mode_t old = ::umask(022);
    listOf({"new"}).SaveToFile(FilePath::FromNative(path("fresh.kqb")));
    ::umask(old);
    EXPECT_EQ(fs::status(path("fresh.kqb")).permissions() & fs::perms::mask, fs::perms(0644));
}

TEST_F(LineListFile, SaveThroughSymbolicLinkKeepsLink) {
    WriteFile(path("real.kqb"), "old\r\n");
    fs::create_symlink(path("real.kqb"), path("link.kqb"));
    listOf({"new"}).SaveToFile(FilePath::FromNative(path("link.kqb")));
    // Replacing the link itself would give the right content under its name but leave real.kqb
    // old, hence both checks.
    EXPECT_TRUE(fs::is_symlink(path("link.kqb")));
    EXPECT_EQ(ReadFile(path("real.kqb")), "new\r\n");
}

TEST_F(LineListFile, CannotCreateLeavesEverythingAsItWas) {
    fs::create_directory(path("sub"));
    WriteFile(path("sub/inside"), "x");
    const std::vector<std::string> targets = {path("no-folder/q.kqb"), path("sub")};
    for (const auto& p : targets) {
        SCOPED_TRACE(p);
        try {
            listOf({"new"}).SaveToFile(FilePath::FromNative(p));
            ADD_FAILURE() << "no error";
        } catch (const EFCreateError& e) {
            EXPECT_EQ(std::string(e.what()), kFile + p + kCannotCreate);
        }
    }
    EXPECT_FALSE(fs::exists(path("no-folder")));
    EXPECT_TRUE(fs::is_directory(path("sub")));
    EXPECT_EQ(ReadFile(path("sub/inside")), "x");
    EXPECT_EQ(FilesIn(dir_), (std::vector<std::string>{"sub"}));
}

TEST_F(LineListFile, ShortWriteKeepsOldFile) {
    // A file size limit makes WriteFile() stop short, as a full disk does, even for root.
    const std::string old = "old title\r\n12\r\n";
    WriteFile(path("q.kqb"), old);
    // Each line takes 25 bytes plus CR LF, so the text is 540000 bytes, far above the limit of
    // 4096 set below.
    const LineList list = listOf(Lines(20000, "a line of the new content"));

    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error the save
    // can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be restored
    // without privileges.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        list.SaveToFile(FilePath::FromNative(path("q.kqb")));
    } catch (const EWriteError&) {
        // Only noted here: the limit applies to every file this process writes, so checks and
        // their output wait until it is lifted.
        threw = true;
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(threw);
    EXPECT_EQ(ReadFile(path("q.kqb")), old);
    EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{"q.kqb"});
}

}  // namespace
