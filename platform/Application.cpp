#include "platform/Application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include "platform/DataFiles.h"
#include "platform/Errors.h"
#include "platform/FontWarmUp.h"
#include "platform/Form.h"
#include "platform/QtText.h"
#include "platform/RealServices.h"
#include "platform/Style.h"

namespace platform {

namespace {
struct AppState {
    QApplication* app = nullptr;
    Bytes title;
    Bytes helpFile;
    bool qtTranslated = false;
};
AppState& state() {
    static AppState s;
    return s;
}

// The face names the question files use, mapped to their metric twins among the fonts
// installed here; without this Mincho would fall back to a Gothic face glyph by glyph.
void mapJapaneseFaces() {
    // Fonts built by name elsewhere (dialogs, the help window) find the same faces.
    for (const char* face : {"ＭＳ Ｐゴシック", "ＭＳ ゴシック", "ＭＳ Ｐ明朝", "ＭＳ 明朝"}) {
        const QString name = QString::fromUtf8(face);
        QFont::insertSubstitutions(name, QtFamilies(name));
    }
}

// Qt's translation on show; the application owns it, so it goes when the application does.
QPointer<QTranslator>& qtTranslation() {
    static QPointer<QTranslator> translator;
    return translator;
}

// The standard error report: a message box captioned with the application's title, error
// icon, application-modal.
void reportInMessageBox(const Bytes& text) {
    Application::TranslateQt();
    MessageBoxRequest r;
    r.caption = Application::Title();
    r.text = text;
    r.icon = MsgIcon::Error;
    r.owner = nullptr;
    services().ShowMessage(r);
}
}  // namespace

void Application::Initialize(int& argc, char** argv) {
    auto& s = state();
    if (s.app) return;
    // The menu bar belongs to the window's fixed layout: it is never handed to a desktop's
    // global menu. (Looking for one also costs a session-bus connection at start-up, and
    // where there is no bus, D-Bus forks a helper program to try to start one.)
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // Connecting to the display and reading the font configuration go on side by side.
    WhileFontConfigLoads([&] { s.app = new QApplication(argc, argv); });
    QApplication::setApplicationName(QStringLiteral("kiptest"));
    QApplication::setQuitOnLastWindowClosed(false);
    InstallStyle();
    mapJapaneseFaces();
    QFont f;
    f.setFamilies(QtFamilies(QString::fromUtf8("ＭＳ Ｐゴシック")));
    f.setPixelSize(12);
    f.setStyleStrategy(kTextStrategy);
    QApplication::setFont(f);
    // Services installed before start-up (a test's scripted ones) stay.
    if (auto earlier = SetServices(MakeRealServices())) SetServices(std::move(earlier));
    SetErrorReporter(reportInMessageBox);
}

bool InstallQtTranslation(const QLocale& locale) {
    // The locale's languages in order of preference (ja_JP: ja-JP, then ja), so qtbase_ja.qm
    // serves every Japanese locale.
    auto* next = new QTranslator(QCoreApplication::instance());
    if (!next->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(next)) {
        delete next;
        next = nullptr;
    }
    // The one before goes only now, so Qt's texts never fall back to English in between.
    delete qtTranslation().data();
    qtTranslation() = next;
    return next != nullptr;
}

void Application::TranslateQt() {
    auto& s = state();
    if (s.qtTranslated) return;
    s.qtTranslated = true;
    InstallQtTranslation(QLocale());
}

void Application::SetTitle(const Bytes& title) { state().title = title; }
const Bytes& Application::Title() { return state().title; }

Form* Application::MainForm() { return Form::Main(); }
void Application::ResetMainForm() { Form::ResetMain(); }

int Application::Run() { return QApplication::exec(); }

void Application::Terminate() { QCoreApplication::quit(); }

void Application::SetHelpFile(const Bytes& name) { state().helpFile = name; }
const Bytes& Application::HelpFile() { return state().helpFile; }

void Application::HelpCommand(int command, int /*data*/) {
    services().ShowHelp(state().helpFile, command, Form::Main());
}

std::vector<std::string> Application::DataDirs() { return platform::DataDirs(); }

}  // namespace platform
