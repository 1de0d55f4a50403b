// The real sound player, the data-file lookup and the help viewer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QScrollBar>
#include <QTextBrowser>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Desktop.h"
#include "platform/Form.h"
#include "support/FakeServices.h"
#include "support/Modal.h"
#include "support/WindowSetTest.h"

namespace fs = std::filesystem;

namespace {

// Runs the test in a fresh empty current folder and goes back afterwards.
class InTempFolder {
public:
    InTempFolder() : old_(fs::current_path()), dir_(TempDir()) { fs::current_path(dir_); }
    ~InTempFolder() { fs::current_path(old_); }
    const std::string& dir() const { return dir_; }

private:
    fs::path old_;
    std::string dir_;
};

// Sets an environment variable for one scope.
class EnvVar {
public:
    EnvVar(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, hadOld_ = true;
        setenv(name, value.c_str(), 1);
    }
    ~EnvVar() {
        if (hadOld_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool hadOld_ = false;
};

// The sample bytes of a PCM wave file (its "data" chunk).
std::string WavSamples(const std::string& wav) {
    size_t at = 12;
    while (at + 8 <= wav.size()) {
        const uint32_t size = static_cast<unsigned char>(wav[at + 4]) |
                              static_cast<unsigned char>(wav[at + 5]) << 8 |
                              static_cast<unsigned char>(wav[at + 6]) << 16 |
                              static_cast<uint32_t>(static_cast<unsigned char>(wav[at + 7])) << 24;
        if (wav.compare(at, 4, "data") == 0) return wav.substr(at + 8, size);
        at += 8 + size + (size & 1);
    }
    return {};
}

double SecondsTaken(const platform::Bytes& name) {
    const auto start = std::chrono::steady_clock::now();
    platform::PlayWaveSync(name);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// ---- finding data files --------------------------------------------------------------------

TEST(FindDataFileTest, CurrentFolderFirstThenTheDataFolders) {
    InTempFolder here;
    const std::string shipped = platform::FindDataFile("kiptest.hlp");
    ASSERT_FALSE(shipped.empty()) << "the help file is in no data folder";
    EXPECT_NE(shipped.rfind(here.dir(), 0), 0u);

    WriteFile(here.dir() + "/kiptest.hlp", "<p>local</p>");
    EXPECT_EQ(fs::path(platform::FindDataFile("kiptest.hlp")), fs::path(here.dir()) / "kiptest.hlp");

    // A folder of that name is not the file.
    fs::remove(here.dir() + "/kiptest.hlp");
    fs::create_directory(here.dir() + "/kiptest.hlp");
    EXPECT_EQ(platform::FindDataFile("kiptest.hlp"), shipped);
}

TEST(FindDataFileTest, EmptyForAMissingName) {
    InTempFolder here;
    EXPECT_EQ(platform::FindDataFile("no-such-file.wav"), "");
}

TEST(FindDataFileTest, TheProgramsOwnFilesAreFound) {
    InTempFolder here;
    for (const char* name : {"seikai.wav", "gotou.wav", "kiptest.hlp"}) {
        const std::string path = platform::FindDataFile(name);
        EXPECT_EQ(fs::path(path).filename(), name);
        EXPECT_GT(ReadFile(path).size(), 44u) << name;
    }
}

// ---- sound -----------------------------------------------------------------------------------

// The player goes through ALSA, pointed at a configuration of the test's own: a device that
// writes what it plays into a file, or a sound card that is not there.
class SoundTest : public ::testing::Test {
protected:
    void UseDevice(const std::string& alsaConfig) {
        const std::string conf = here.dir() + "/asound.conf";
        WriteFile(conf, alsaConfig);
        alsaPath = std::make_unique<EnvVar>("ALSA_CONFIG_PATH", conf);
    }
    void UseRecordingDevice() {
        UseDevice("pcm.!default {\n  type file\n  slave { pcm { type null } }\n  file \"" + played() +
                  "\"\n  format \"raw\"\n}\n");
    }
    std::string played() const { return here.dir() + "/played.raw"; }

    InTempFolder here;
    // Canberra picks its driver when the one context of the process is made.
    EnvVar driver{"CANBERRA_DRIVER", "alsa"};
    std::unique_ptr<EnvVar> alsaPath;
};

TEST_F(SoundTest, PlaysTheWholeFileBeforeReturning) {
    UseRecordingDevice();
    const std::string expected = WavSamples(ReadFile(platform::FindDataFile("seikai.wav")));
    ASSERT_GT(expected.size(), 0u);

    EXPECT_LT(SecondsTaken("seikai.wav"), 2.0);

    EXPECT_EQ(ReadFile(played()), expected);
}

TEST_F(SoundTest, AFileInTheCurrentFolderIsPlayedFirst) {
    UseRecordingDevice();
    const std::string buzz = ReadFile(platform::FindDataFile("gotou.wav"));
    WriteFile(here.dir() + "/seikai.wav", buzz);

    platform::PlayWaveSync("seikai.wav");

    EXPECT_EQ(ReadFile(played()), WavSamples(buzz));
}

TEST_F(SoundTest, AMissingFilePlaysTheDesktopBell) {
    if (!fs::exists("/usr/share/sounds/freedesktop/stereo/bell.oga"))
        GTEST_SKIP() << "no freedesktop sound theme installed";
    UseRecordingDevice();

    // The bell plays in real time and takes longer to decode in a sanitizer build; the
    // bound only has to show that the wait ends by itself, well inside the player's cap.
    EXPECT_LT(SecondsTaken("no-such-sound.wav"), 8.0);

    EXPECT_GT(ReadFile(played()).size(), 1000u);
}

TEST_F(SoundTest, WithoutADeviceReturnsAtOnce) {
    UseDevice("pcm.!default { type hw card 29 }\n");
    for (const char* name : {"seikai.wav", "no-such-sound.wav", "gotou.wav"}) {
        EXPECT_LT(SecondsTaken(name), 0.5) << name;
    }
}

// ---- help viewer ---------------------------------------------------------------------------

namespace {

QTextBrowser* helpWindow() {
    QTextBrowser* found = nullptr;
    for (QWidget* w : QApplication::allWidgets()) {
        if (auto* b = qobject_cast<QTextBrowser*>(w); b && b->objectName() == "kiptestHelp") {
            EXPECT_EQ(found, nullptr) << "more than one help window";
            found = b;
        }
    }
    return found;
}

}  // namespace

using HelpViewerTest = WindowSetTest;

TEST_F(HelpViewerTest, ShowsTheHelpFileAsHtmlInOneReusedWindow) {
    platform::ShowHelpWindow("kiptest.hlp", platform::HELP_CONTENTS, kiptestmain);
    QTextBrowser* w = helpWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("KipKip TEST ヘルプ"));
    const QString text = w->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("問題ファイルの形式"))) << "decoded as UTF-8";
    EXPECT_FALSE(text.contains(QStringLiteral("<h2>"))) << "rendered as HTML, not shown as text";

    // Scrolled away, closed, asked again: the same window comes back at the top.
    w->resize(640, 200);
    QScrollBar* bar = w->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    w->close();
    platform::ShowHelpWindow("kiptest.hlp", platform::HELP_CONTENTS, kiptestmain);
    EXPECT_EQ(helpWindow(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(bar->value(), 0);
    EXPECT_FALSE(w->toPlainText().contains(QStringLiteral("<h2>"))) << "read again as HTML";
}

TEST_F(HelpViewerTest, AMissingFileIsReportedByName) {
    InTempFolder here;
    QString shown;
    // The viewer's own box is modal: it is answered from inside its loop.
    auto box = WhenOpen<QMessageBox>("the missing help file's message", [&](QMessageBox& b) {
        shown = b.text();
        b.accept();
    });
    platform::ShowHelpWindow("nohelp.hlp", platform::HELP_CONTENTS, kiptestmain);
    ASSERT_TRUE(box->Answered());
    EXPECT_TRUE(shown.contains(QStringLiteral("nohelp.hlp"))) << shown.toStdString();
    EXPECT_EQ(helpWindow(), nullptr);
}
