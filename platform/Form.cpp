#include "platform/Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QIcon>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>

#include <fontconfig/fontconfig.h>

#include <thread>

#include "platform/Errors.h"
#include "platform/Pictures.h"
#include "platform/QtText.h"
#include "platform/Services.h"

// The pictures are compiled into the platform library, and a static library's resource
// object is linked in only when something refers to it.
static void initResources() { Q_INIT_RESOURCE(resources); }

namespace platform {

class Form::Frame : public QMainWindow {
public:
    explicit Frame(Form* form) : form_(form) {}

protected:
    void closeEvent(QCloseEvent* e) override {
        // The form decides: hide, or end the program.
        e->ignore();
        form_->closedByUser();
    }

private:
    Form* form_;
};

namespace {
// Frame and caption of an ordinary window, for designs that give the outer size.
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 27;

Qt::WindowFlags flagsFor(BorderStyle b) {
    Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    switch (b) {
    case BorderStyle::Single: f |= Qt::WindowMinimizeButtonHint; break;
    case BorderStyle::Dialog: break;
    case BorderStyle::Sizeable: f |= Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint; break;
    }
    return f;
}
}  // namespace

Form::Form(const FormDesign& design) : window_(new Frame(this)), client_(new QWidget), design_(design) {
    font_.SetName(design.fontName);
    font_.SetHeight(design.fontHeightPx);
    font_.SetColor(design.fontColor);
    window_->setWindowFlags(flagsFor(design.border));
    window_->setCentralWidget(client_);
    const int cw = design.sizeIsClient ? design.width : design.width - kFrameWidth;
    const int ch = design.sizeIsClient ? design.height : design.height - kFrameHeight;
    if (design.border == BorderStyle::Sizeable) {
        client_->setMinimumSize(1, 1);
        window_->resize(cw, ch);
    } else {
        client_->setFixedSize(cw, ch);
        window_->layout()->setSizeConstraint(QLayout::SetFixedSize);
    }
    client_->setFont(ToQFont(font_));
    window_->move(design.left, design.top);
    window_->setWindowIcon(PngIcon(QStringLiteral(":/icons/kiptest.png")));
    SetCaption(design.caption);
    Application::RegisterForm(this);
}

Form::~Form() {
    if (Application::MainForm() == this) Application::ResetMainForm();
    delete window_;
}

void Form::SetCaption(const Bytes& caption) {
    caption_ = caption;
    window_->setWindowTitle(ToQ(caption));
}

void Form::AttachMenu(MainMenu& menu) {
    window_->setMenuBar(menu.Bar());
    if (design_.border == BorderStyle::Sizeable) {
        const int cw = design_.sizeIsClient ? design_.width : design_.width - kFrameWidth;
        const int ch = design_.sizeIsClient ? design_.height : design_.height - kFrameHeight;
        window_->resize(cw, ch + menu.Bar()->sizeHint().height());
    }
}

void Form::Show() {
    if (!window_->isVisible()) {
        window_->show();
        if (OnShow) Guarded(OnShow);
    }
    window_->raise();
    window_->activateWindow();
}

void Form::Hide() { window_->hide(); }

void Form::Close() {
    if (OnClose) Guarded(OnClose);
    if (Application::MainForm() == this) {
        window_->hide();
        Application::Terminate();
    } else {
        window_->hide();
    }
}

void Form::closedByUser() { Close(); }

bool Form::Visible() const { return window_->isVisible(); }
bool Form::Enabled() const { return window_->isEnabled(); }

QWidget* Form::ClientWidget() const { return client_; }
QWidget* Form::Window() const { return window_; }

void Form::SetTabOrder(const std::vector<Control*>& order) {
    tabOrder_ = order;
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1]->Widget(), order[i]->Widget());
}

Control* Form::ActiveControl() const {
    QWidget* w = window_->focusWidget();
    for (Control* c : tabOrder_)
        if (c->Widget() == w) return c;
    return nullptr;
}

void Form::SetWindowIcon(const char* resource) { window_->setWindowIcon(PngIcon(QString::fromLatin1(resource))); }

// ---- application -------------------------------------------------------------------------

namespace {
struct AppState {
    QApplication* app = nullptr;
    Bytes title;
    Form* mainForm = nullptr;
    Bytes helpFile;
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
}  // namespace

void Application::Initialize(int& argc, char** argv) {
    auto& s = state();
    if (s.app) return;
    ::initResources();
    // The menu bar belongs to the window's fixed layout: it is never handed to a desktop's
    // global menu. (Looking for one also costs a session-bus connection at start-up, and
    // where there is no bus, D-Bus forks a helper program to try to start one.)
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // Reading the font configuration takes a core for several milliseconds; it goes on
    // while the application connects to the display.
    std::thread fonts([] { FcInit(); });
    s.app = new QApplication(argc, argv);
    fonts.join();
    QApplication::setApplicationName(QStringLiteral("kiptest"));
    QApplication::setQuitOnLastWindowClosed(false);
    mapJapaneseFaces();
    QFont f;
    f.setFamilies(QtFamilies(QString::fromUtf8("ＭＳ Ｐゴシック")));
    f.setPixelSize(12);
    QApplication::setFont(f);
}

void Application::SetTitle(const Bytes& title) { state().title = title; }
const Bytes& Application::Title() { return state().title; }

void Application::RegisterForm(Form* form) {
    if (!state().mainForm) state().mainForm = form;
}
Form* Application::MainForm() { return state().mainForm; }
void Application::ResetMainForm() { state().mainForm = nullptr; }

int Application::Run() { return QApplication::exec(); }

void Application::Terminate() { QCoreApplication::quit(); }

void Application::SetHelpFile(const Bytes& name) { state().helpFile = name; }
const Bytes& Application::HelpFile() { return state().helpFile; }

void Application::HelpCommand(int command, int /*data*/) {
    services().ShowHelp(state().helpFile, command, state().mainForm);
}

std::vector<std::string> Application::DataDirs() {
    std::vector<std::string> dirs;
    const QString exeDir = QCoreApplication::applicationDirPath();
    // Installed: <prefix>/bin/kiptest finds <prefix>/share/kiptest.
    dirs.push_back(QDir(exeDir).filePath(QStringLiteral("../share/kiptest")).toStdString());
#ifdef KIPTEST_INSTALL_DATADIR
    dirs.push_back(KIPTEST_INSTALL_DATADIR);
#endif
#ifdef KIPTEST_SOURCE_DATADIR
    // Run from the build tree.
    dirs.push_back(KIPTEST_SOURCE_DATADIR);
#endif
    return dirs;
}

}  // namespace platform
