// Qt's own texts in the user's language: with Qt's translation for a Japanese locale, the
// open dialog and the standard buttons speak Japanese; for C and English they stay English.
// The program's own texts never change with it.
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <string>

#include "platform/Application.h"
#include "support/Modal.h"
#include "support/PartlyReal.h"
#include "support/WindowSetTest.h"

namespace {

// Whether Qt has a translation to install. For English that depends on the Qt at hand (it
// may load qtbase_en.qm, which only adds plural forms); the texts are what counts.
enum class Installs { Yes, No, Either };

struct LocaleCase {
    const char* locale;
    Installs installs;
    const char* title;
    const char* lookIn;
    const char* fileName;
    const char* cancel;
};
void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.locale; }

const LocaleCase kLocales[] = {
    {"ja_JP", Installs::Yes, "開く", "アドレス:", "ファイル名(&N):", "キャンセル"},
    {"C", Installs::No, "Open", "Look in:", "File &name:", "Cancel"},
    {"en_US", Installs::Either, "Open", "Look in:", "File &name:", "Cancel"},
};

// What the open dialog says, as the user sees it.
struct DialogTexts {
    std::string title, lookIn, fileName, cancel;
};
DialogTexts textsOf(QFileDialog& d) {
    auto text = [&](const char* name) {
        auto* label = d.findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text().toStdString() : std::string("(no ") + name + ")";
    };
    auto* box = d.findChild<QDialogButtonBox*>();
    QPushButton* cancel = box ? box->button(QDialogButtonBox::Cancel) : nullptr;
    return {d.windowTitle().toStdString(), text("lookInLabel"), text("fileNameLabel"),
            cancel ? cancel->text().toStdString() : "(no Cancel button)"};
}

// Every text the main window shows of its own: its caption, its controls' and its menus'.
QStringList ownTexts(QWidget* window) {
    QStringList texts{window->windowTitle()};
    for (auto* b : window->findChildren<QAbstractButton*>()) texts << b->text();
    for (auto* l : window->findChildren<QLabel*>()) texts << l->text();
    for (auto* m : window->findChildren<QMenu*>()) {
        texts << m->title();
        for (auto* a : m->actions()) texts << a->text();
    }
    return texts;
}

class QtTranslation : public WindowSetTest, public ::testing::WithParamInterface<LocaleCase> {
protected:
    // The other suites see Qt's texts as they were: English.
    void TearDown() override {
        platform::InstallQtTranslation(QLocale::c());
        WindowSetTest::TearDown();
    }
};

void Press(platform::Control& button) { QTest::mouseClick(button.Widget(), Qt::LeftButton); }

}  // namespace

TEST_P(QtTranslation, OpenDialogAndStandardButtonsSpeakTheLocalesLanguage) {
    const LocaleCase& c = GetParam();
    // Another language first, so that each case also shows one translation replacing another.
    platform::InstallQtTranslation(QLocale(QString::fromLatin1(c.installs == Installs::Yes ? "C" : "ja_JP")));
    const QStringList before = ownTexts(kiptestmain->Window());

    const bool installed = platform::InstallQtTranslation(QLocale(QString::fromLatin1(c.locale)));
    if (c.installs != Installs::Either) {
        EXPECT_EQ(installed, c.installs == Installs::Yes);
    }
    // The language change reaches the windows as posted events: let them all arrive.
    QApplication::processEvents();
    QApplication::processEvents();

    UsePartlyReal real;
    DialogTexts seen;
    auto load = WhenFileDialogOpens([&](QFileDialog& d) {
        seen = textsOf(d);
        PressKey(Qt::Key_Escape);
    });
    Press(kiptestmain->BitBtn1);
    ASSERT_TRUE(load->Answered());
    EXPECT_EQ(seen.title, c.title);
    EXPECT_EQ(seen.lookIn, c.lookIn);
    EXPECT_EQ(seen.fileName, c.fileName);
    EXPECT_EQ(seen.cancel, c.cancel);

    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("x"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().toStdString(), c.cancel);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text().toStdString(), "OK");  // Japanese says OK too

    // The program's own texts are its own in every language.
    EXPECT_EQ(ownTexts(kiptestmain->Window()), before);
}

INSTANTIATE_TEST_SUITE_P(Locales, QtTranslation, ::testing::ValuesIn(kLocales),
                         [](const auto& info) { return std::string(info.param.locale); });
