// Saves that cannot be completed: the disk fills up or the file size limit is reached part
// way through, or the target cannot be created at all. Whatever was there before stays
// byte for byte, no temporary file is left behind, the error is reported, and the next save
// to a good place works.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "support/Environment.h"
#include "support/Lines.h"
#include "support/WindowSetTest.h"

namespace {

namespace fs = std::filesystem;

// About 100 KB of question lines, Shift-JIS text included.
Lines BigSet() {
    Lines lines = {S("大きな問題集"), "12", S("ＭＳ 明朝"), "10", "", "", ""};
    for (int k = 0; k < 1000; ++k)
        lines.push_back(std::to_string(k) + S("：かなり長い問題文がここに入ります／") + std::string(60, 'x'));
    return lines;
}

// Everything under a folder: each entry's relative path with its bytes, or a mark for a
// folder.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string rel = fs::relative(e.path(), dir).string();
        out[rel] = e.is_directory() ? std::string("<folder>") : ReadFile(e.path().string());
    }
    return out;
}

// What is being saved, and how.
enum class Writer { QuestionFile, AnswerLog, QuestionLog };
// Why it fails.
enum class Failure { SizeLimit, FullDisk, MissingFolder, FolderIsAFile, TargetIsAFolder, NameTooLong };

struct WriterCase {
    const char* name;
    Writer writer;
};
struct FailureCase {
    const char* name;
    Failure failure;
};
const WriterCase kWriters[] = {{"QuestionFile", Writer::QuestionFile},
                               {"AnswerLog", Writer::AnswerLog},
                               {"QuestionLog", Writer::QuestionLog}};
void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class SaveTest : public WindowSetTest {
protected:
    void TearDown() override {
        if (!mounted_.empty()) umount2(mounted_.c_str(), MNT_DETACH);
        WindowSetTest::TearDown();
    }

    // A fresh 64 KiB file system, or "" where mounting is not allowed.
    std::string SmallDisk() {
        const std::string dir = TempDir() + "/disk";
        fs::create_directory(dir);
        if (mount("kiptest", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0) return "";
        mounted_ = dir;
        return dir;
    }

    // Puts the content in place: the question file opened in the editor, or the log.
    void Fill(Writer w, const Lines& lines) {
        switch (w) {
        case Writer::QuestionFile: {
            const std::string source = TempDir() + "/source.kqb";
            WriteFile(source, Joined(lines));
            fake().dialogAnswers.push_back(DialogPath(source));
            Click(Form1->BitBtn2);
            break;
        }
        case Writer::AnswerLog:
            Form2->Memo1.SetText(Joined(lines));
            break;
        case Writer::QuestionLog:
            Form2->Memo2.SetText(Joined(lines));
            break;
        }
    }

    // What the program holds: the editor's lines or the log's text.
    static std::string Held(Writer w) {
        switch (w) {
        case Writer::QuestionFile:
            return Form1->GetEditBank()->Text();
        case Writer::AnswerLog:
            return Form2->Memo1.Text();
        case Writer::QuestionLog:
            return Form2->Memo2.Text();
        }
        return {};
    }

    static void Save(Writer w, const std::string& path) {
        fake().dialogAnswers.push_back(DialogPath(path));
        switch (w) {
        case Writer::QuestionFile:
            Click(Form1->BitBtn3);
            break;
        case Writer::AnswerLog:
            Click(Form2->BtnWrite);
            break;
        case Writer::QuestionLog:
            Click(Form2->BitBtn2);
            break;
        }
    }

    std::string mounted_;
};

class FailingWriteTest : public SaveTest,
                         public ::testing::WithParamInterface<std::tuple<WriterCase, FailureCase>> {};

TEST_P(FailingWriteTest, OldFileStaysAndTheNextSaveWorks) {
    const auto& [writerCase, failureCase] = GetParam();
    const Writer writer = writerCase.writer;
    const Failure failure = failureCase.failure;

    const Lines lines = BigSet();
    const std::string content = Joined(lines);
    Fill(writer, lines);
    ASSERT_TRUE(fake().Errors().empty());
    ASSERT_EQ(Held(writer), content);

    std::string dir = TempDir();
    if (failure == Failure::FullDisk) {
        dir = SmallDisk();
        if (dir.empty()) GTEST_SKIP() << "no permission to mount a small tmpfs here";
    }
    const std::string old = "old file\r\n" + S("前の内容") + "\r\n";
    WriteFile(dir + "/neighbour.txt", "a file beside the target\r\n");
    std::string target;
    std::string shown;  // the target as the error message shows it, where it is not ASCII
    switch (failure) {
    case Failure::SizeLimit:
    case Failure::FullDisk:
        target = dir + "/old.txt";
        WriteFile(target, old);
        break;
    case Failure::MissingFolder:
        target = dir + "/無いフォルダ/kotae.txt";
        shown = dir + "/" + S("無いフォルダ") + "/kotae.txt";
        break;
    case Failure::FolderIsAFile:
        WriteFile(dir + "/plain.txt", old);
        target = dir + "/plain.txt/kotae.txt";
        break;
    case Failure::TargetIsAFolder:
        target = dir + "/target";
        fs::create_directory(target);
        WriteFile(target + "/inside.txt", old);
        break;
    case Failure::NameTooLong:
        target = dir + "/" + std::string(300, 'n') + ".txt";
        break;
    }
    if (shown.empty()) shown = target;
    const auto before = Snapshot(dir);

    if (failure == Failure::SizeLimit) {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.ok());
        Save(writer, target);
    } else {
        Save(writer, target);
    }

    const bool partWay = failure == Failure::SizeLimit || failure == Failure::FullDisk;
    const std::string expected =
        partWay ? S("ｽﾄﾘｰﾑへの書き込みｴﾗｰ.") : S("ﾌｧｲﾙ ") + shown + S(" を作成できません.");
    EXPECT_EQ(fake().Errors(), Lines{expected});
    EXPECT_EQ(Snapshot(dir), before) << "the folder changed";
    EXPECT_EQ(Held(writer), content);
    if (writer == Writer::QuestionFile) {
        EXPECT_EQ(Form1->GetEditFileName().Native(), target);
    }

    // The program goes on: the same content saves to a good place.
    fake().messages.clear();
    const std::string good = TempDir() + "/good.txt";
    Save(writer, good);
    EXPECT_TRUE(fake().Errors().empty());
    EXPECT_TRUE(ReadFile(good) == content) << "the next save wrote something else";
    EXPECT_EQ(Snapshot(dir), before);
}

INSTANTIATE_TEST_SUITE_P(
    FailingWrites, FailingWriteTest,
    ::testing::Combine(::testing::ValuesIn(kWriters),
                       ::testing::Values(FailureCase{"SizeLimit", Failure::SizeLimit},
                                         FailureCase{"FullDisk", Failure::FullDisk},
                                         FailureCase{"MissingFolder", Failure::MissingFolder},
                                         FailureCase{"FolderIsAFile", Failure::FolderIsAFile},
                                         FailureCase{"TargetIsAFolder", Failure::TargetIsAFolder},
                                         FailureCase{"NameTooLong", Failure::NameTooLong})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// The file system takes names of up to 255 bytes; the temporary file beside the target must
// not be what makes such a name fail.
class FailingWriteNameTest : public SaveTest, public ::testing::WithParamInterface<WriterCase> {};

TEST_P(FailingWriteNameTest, TheLongestNameThatFitsSaves) {
    const Writer writer = GetParam().writer;
    const Lines lines = BigSet();
    Fill(writer, lines);
    const std::string dir = TempDir();
    const std::string name = std::string(251, 'n') + ".txt";
    ASSERT_EQ(name.size(), 255u);

    Save(writer, dir + "/" + name);

    EXPECT_TRUE(fake().Errors().empty()) << (fake().Errors().empty() ? "" : fake().Errors()[0]);
    const auto files = Snapshot(dir);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files.begin()->first, name);
    EXPECT_TRUE(files.begin()->second == Joined(lines)) << "saved file differs";
}

INSTANTIATE_TEST_SUITE_P(FailingWrites, FailingWriteNameTest, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
