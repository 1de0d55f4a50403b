// The safe save's promises that the file system can see: the mode a file ends up with, names
// that are not UTF-8, names at the length limit, symbolic links, files the user may not
// replace, and a process umask that a save never touches.
#include <dlfcn.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "questions/Errors.h"
#include "questions/SafeFile.h"
#include "support/Files.h"
#include "support/Lines.h"

// Every umask call of this test program comes through here, so that a save can be seen to
// leave the process's umask alone: changing it, even for a moment, gives the files another
// thread creates meanwhile the wrong mode.
namespace {
std::atomic<int> umaskCalls{0};
}
extern "C" mode_t umask(mode_t mask) noexcept {
    using Umask = mode_t (*)(mode_t);
    static const auto real = reinterpret_cast<Umask>(::dlsym(RTLD_NEXT, "umask"));
    ++umaskCalls;
    return real(mask);
}

namespace {

namespace fs = std::filesystem;
using questions::EFCreateError;
using questions::FilePath;
using questions::SaveBytesToFile;

const std::string kFile = "\xCC\xA7\xB2\xD9 ";  // ﾌｧｲﾙ
const std::string kCannotCreate = " \x82\xF0\x8D\xEC\x90\xAC\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1";

class SafeFile : public testing::Test {
protected:
    void SetUp() override {
        // Right under the system's temporary folder, which everyone may enter: some cases save as
        // another user.
        std::string tmpl = (fs::temp_directory_path() / "safefile.XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(dir_, ec))
            if (e.symlink_status().type() == fs::file_type::directory)
                fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    static mode_t modeOf(const std::string& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    // Names under a folder, to see that nothing else was written and no temporary file stays.
    std::vector<std::string> entries(const std::string& sub = "") const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_ / sub)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    static void expectCannotCreate(const std::string& p) {
        try {
            SaveBytesToFile(FilePath::FromNative(p), "new\r\n");
            ADD_FAILURE() << "no error";
        } catch (const EFCreateError& e) {
            EXPECT_EQ(std::string(e.what()), kFile + p + kCannotCreate);
        }
    }

    fs::path dir_;
};

// ---- Modes -------------------------------------------------------------------------------------

struct ModeCase {
    mode_t mask;
    mode_t existing;  // 0: no file there yet
    mode_t expected;
};

TEST_F(SafeFile, NewFilesFollowTheUmaskAndReplacedFilesKeepTheirMode) {
    const ModeCase cases[] = {
        {022, 0, 0644},    {077, 0, 0600},    {002, 0, 0664},    {027, 0, 0640},
        {022, 0600, 0600}, {077, 0640, 0640}, {077, 0666, 0666}, {022, 0604, 0604},
    };
    int n = 0;
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << c.mask << ", file " << c.existing);
        const std::string p = path("f" + std::to_string(++n) + ".txt");
        if (c.existing) {
            WriteFile(p, "old\r\n");
            ASSERT_EQ(::chmod(p.c_str(), c.existing), 0);
        }
        const mode_t saved = ::umask(c.mask);
        SaveBytesToFile(FilePath::FromNative(p), "new\r\n");
        ::umask(saved);
        EXPECT_EQ(modeOf(p), c.expected) << std::oct << modeOf(p);
        EXPECT_EQ(ReadFile(p), "new\r\n");
    }
    EXPECT_EQ(entries().size(), std::size(cases));
}

TEST_F(SafeFile, SavingLeavesTheProcessUmaskAlone) {
    WriteFile(path("old.kqb"), "old\r\n");
    const int before = umaskCalls;
    SaveBytesToFile(FilePath::FromNative(path("new.txt")), "new\r\n");
    SaveBytesToFile(FilePath::FromNative(path("old.kqb")), "new\r\n");
    listOf({"a", "b"}).SaveToFile(FilePath::FromNative(path("list.kqb")));
    EXPECT_EQ(umaskCalls - before, 0);
}

// ---- Names -------------------------------------------------------------------------------------

// Names from old archives are not UTF-8 (Latin-1, Shift-JIS); the save must reach exactly that
// file, not one whose name was squeezed through a text type and back.
TEST_F(SafeFile, NamesThatAreNotUtf8AreWrittenUnderExactlyThoseBytes) {
    const std::string folder = "\x96\xE2\x91\xE8\x8F\x57";  // 問題集 in Shift-JIS
    fs::create_directory(path(folder));
    const std::vector<std::string> names = {"\xE9t\xE9.kqb", "\x96\xE2\x91\xE8.kqb"};  // été (Latin-1), 問題
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string p = path(folder + "/" + name);
        SaveBytesToFile(FilePath::FromNative(p), "first\r\n");
        EXPECT_EQ(ReadFile(p), "first\r\n");
        ASSERT_EQ(::chmod(p.c_str(), 0640), 0);
        SaveBytesToFile(FilePath::FromNative(p), "second\r\n");
        EXPECT_EQ(ReadFile(p), "second\r\n");
        EXPECT_EQ(modeOf(p), 0640u);
    }
    EXPECT_EQ(entries(folder), (std::vector<std::string>{"\x96\xE2\x91\xE8.kqb", "\xE9t\xE9.kqb"}));
}

// A name of 255 bytes, the most a folder entry holds: the temporary name beside it must not be
// what makes replacing it fail.
TEST_F(SafeFile, AFileWithTheLongestNameIsReplaced) {
    const std::string name = std::string(251, 'n') + ".txt";
    WriteFile(path(name), "old\r\n");
    SaveBytesToFile(FilePath::FromNative(path(name)), "new\r\n");
    EXPECT_EQ(ReadFile(path(name)), "new\r\n");
    EXPECT_EQ(entries(), std::vector<std::string>{name});
}

// ---- Symbolic links ----------------------------------------------------------------------------

TEST_F(SafeFile, ALinkIsKeptAndTheFileItNamesIsWritten) {
    struct LinkCase {
        const char* link;
        const char* to;
        const char* file;  // what is written, relative to the test folder
    };
    fs::create_directory(path("sub"));
    WriteFile(path("sub/real.txt"), "old\r\n");
    ASSERT_EQ(::chmod(path("sub/real.txt").c_str(), 0640), 0);
    WriteFile(path("real2.txt"), "old\r\n");
    const LinkCase cases[] = {
        {"into-sub.txt", "sub/real.txt", "sub/real.txt"},  // relative, read from the link's folder
        {"sub/up.txt", "../real2.txt", "real2.txt"},
        {"chain.txt", "into-sub.txt", "sub/real.txt"},           // a link to a link
        {"dangling.txt", "sub/not-yet.txt", "sub/not-yet.txt"},  // the link gets its file
    };
    const std::string absolute = path("absolute.txt");
    for (const LinkCase& c : cases) fs::create_symlink(c.to, path(c.link));
    fs::create_symlink(path("real2.txt"), absolute);

    const mode_t saved = ::umask(022);
    int n = 0;
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.link);
        const std::string text = "new " + std::to_string(++n) + "\r\n";
        SaveBytesToFile(FilePath::FromNative(path(c.link)), text);
        EXPECT_TRUE(fs::is_symlink(path(c.link)));
        EXPECT_EQ(fs::read_symlink(path(c.link)), c.to);
        EXPECT_EQ(ReadFile(path(c.file)), text);
    }
    SaveBytesToFile(FilePath::FromNative(absolute), "absolute\r\n");
    EXPECT_TRUE(fs::is_symlink(absolute));
    EXPECT_EQ(ReadFile(path("real2.txt")), "absolute\r\n");
    ::umask(saved);

    EXPECT_EQ(modeOf(path("sub/real.txt")), 0640u);
    EXPECT_EQ(modeOf(path("sub/not-yet.txt")), 0644u);
    EXPECT_EQ(entries(), (std::vector<std::string>{"absolute.txt", "chain.txt", "dangling.txt",
                                                   "into-sub.txt", "real2.txt", "sub"}));
    EXPECT_EQ(entries("sub"), (std::vector<std::string>{"not-yet.txt", "real.txt", "up.txt"}));
}

TEST_F(SafeFile, ALinkThatLeadsNowhereIsReportedAndKept) {
    fs::create_symlink("no-folder/q.txt", path("missing-folder.txt"));
    fs::create_symlink("loop-b.txt", path("loop-a.txt"));
    fs::create_symlink("loop-a.txt", path("loop-b.txt"));
    for (const char* link : {"missing-folder.txt", "loop-a.txt"}) {
        SCOPED_TRACE(link);
        expectCannotCreate(path(link));
        EXPECT_TRUE(fs::is_symlink(path(link)));
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{"loop-a.txt", "loop-b.txt", "missing-folder.txt"}));
}

// ---- What the user may not replace ------------------------------------------------------------

// Root may write anywhere, so when the tests run as root the saves are made by a child process
// that has given that up. Returns the child's status: 0 when every save was refused as it should.
template <class F>
int AsUnprivileged(F saves) {
    if (::geteuid() != 0) return saves();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
        ::_exit(saves());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return 101;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 102;
}

TEST_F(SafeFile, AReadOnlyFolderOrFileIsReportedAndLeftAsItWas) {
    fs::permissions(dir_, fs::perms(0777));
    fs::create_directory(path("closed"));
    WriteFile(path("closed/open.txt"), "old\r\n");
    fs::permissions(path("closed/open.txt"), fs::perms(0666));
    fs::permissions(path("closed"), fs::perms(0555));
    WriteFile(path("read-only.txt"), "old\r\n");
    fs::permissions(path("read-only.txt"), fs::perms(0444));
    const std::vector<std::string> refused = {path("closed/new.txt"), path("closed/open.txt"),
                                              path("read-only.txt")};

    // A bit for each save that was not refused with the create error naming the file.
    const int status = AsUnprivileged([&] {
        int failed = 0;
        for (size_t i = 0; i < refused.size(); ++i) {
            try {
                SaveBytesToFile(FilePath::FromNative(refused[i]), "new\r\n");
                failed |= 1 << i;
            } catch (const EFCreateError& e) {
                if (std::string(e.what()) != kFile + refused[i] + kCannotCreate) failed |= 1 << i;
            }
        }
        return failed;
    });

    EXPECT_EQ(status, 0) << "saves not refused as they should be (bits: new file in a read-only folder, "
                            "writable file in one, read-only file)";
    EXPECT_EQ(ReadFile(path("closed/open.txt")), "old\r\n");
    EXPECT_EQ(ReadFile(path("read-only.txt")), "old\r\n");
    EXPECT_EQ(entries("closed"), std::vector<std::string>{"open.txt"});
    EXPECT_EQ(entries(), (std::vector<std::string>{"closed", "read-only.txt"}));
}

}  // namespace
