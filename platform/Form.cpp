/*
 * Builds a top-level window from a FormDesign: a Qt main window whose central widget carries the
 * controls. The close box, Escape and code that closes the window all end in Close(), which asks
 * OnCloseQuery, runs OnClose and hides the window; for the main window it also quits the event
 * loop. The first Form built registers itself as the main one, and its destructor clears that
 * entry. Handlers run through Guarded, so their exceptions stay out of Qt.
 */
#include "platform/Form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QShortcut>

#include "platform/Errors.h"
#include "platform/Pictures.h"
#include "platform/QtText.h"

namespace platform {

class Form::Frame : public QMainWindow {
public:
    explicit Frame(Form* form) : form_(form) {}

protected:
    // Ignoring the event stops Qt from closing the window itself, so it stays open when
    // OnCloseQuery refuses.
    void closeEvent(QCloseEvent* e) override {
        // The form decides: hide, or end the program.
        e->ignore();
        form_->closedByUser();
    }

private:
    Form* form_;
};

namespace {
Form*& mainForm() {
    static Form* form = nullptr;
    return form;
}

// Frame and caption of an ordinary window, for designs that give the outer size.
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 27;

Qt::WindowFlags flagsFor(BorderStyle b) {
    Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    switch (b) {
    case BorderStyle::Single:
        f |= Qt::WindowMinimizeButtonHint;
        break;
    case BorderStyle::Dialog:
        break;
    case BorderStyle::Sizeable:
        f |= Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
        break;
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
    // An outer size of 408 by 327 gives a client area of 400 by 300; a client size is taken as it
    // is.
    const int cw = design.sizeIsClient ? design.width : design.width - kFrameWidth;
    const int ch = design.sizeIsClient ? design.height : design.height - kFrameHeight;
    if (design.border == BorderStyle::Sizeable) {
        client_->setMinimumSize(1, 1);
        window_->resize(cw, ch);
    } else {
        client_->setFixedSize(cw, ch);
        // The window now follows its contents, so a menu bar added later makes it taller while the
        // client area keeps its fixed size.
        window_->layout()->setSizeConstraint(QLayout::SetFixedSize);
    }
    client_->setFont(ToQFont(font_));
    window_->move(design.left, design.top);
    window_->setWindowIcon(PngIcon(QStringLiteral(":/icons/kiptest.png")));
    SetCaption(design.caption);
    // Once the main window is destroyed, the next one created takes its place.
    if (!mainForm()) mainForm() = this;
}

Form::~Form() {
    if (mainForm() == this) mainForm() = nullptr;
    // client_ and the shortcuts are children of the window and go with it.
    delete window_;
}

Form* Form::Main() { return mainForm(); }
void Form::ResetMain() { mainForm() = nullptr; }

void Form::SetCaption(const Bytes& caption) {
    caption_ = caption;
    window_->setWindowTitle(ToQ(caption));
}

void Form::AttachMenuBar(QMenuBar* bar) {
    window_->setMenuBar(bar);
    // Only a resizable window needs the bar's height added by hand; the layout constraint does it
    // for the others.
    if (design_.border == BorderStyle::Sizeable) {
        const int cw = design_.sizeIsClient ? design_.width : design_.width - kFrameWidth;
        const int ch = design_.sizeIsClient ? design_.height : design_.height - kFrameHeight;
        window_->resize(cw, ch + bar->sizeHint().height());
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
    if (OnCloseQuery) {
        // Stays false when OnCloseQuery throws, because Guarded swallows the exception before the
        // assignment.
        bool mayClose = false;
        Guarded([&] { mayClose = OnCloseQuery(); });
        if (!mayClose) return;
    }
    // OnClose runs while the window is still visible.
    if (OnClose) Guarded(OnClose);
    if (mainForm() == this) {
        window_->hide();
        QCoreApplication::quit();
    } else {
        window_->hide();
    }
}

void Form::closedByUser() { Close(); }

bool Form::Visible() const { return window_->isVisible(); }
bool Form::Enabled() const { return window_->isEnabled(); }

QWidget* Form::ClientWidget() const { return client_; }
QWidget* Form::Window() const { return window_; }
QObject* Form::TimerParent() const { return window_; }

void Form::SetTabOrder(const std::vector<Control*>& order) {
    tabOrder_ = order;
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1]->Widget(), order[i]->Widget());
}

// Qt remembers a window's focus widget even while the window is inactive. Only controls given to
// SetTabOrder are found; focus on any other widget yields null.
Control* Form::ActiveControl() const {
    QWidget* w = window_->focusWidget();
    for (Control* c : tabOrder_)
        if (c->Widget() == w) return c;
    return nullptr;
}

void Form::SetWindowIcon(const char* resource) {
    window_->setWindowIcon(PngIcon(QString::fromLatin1(resource)));
}

void Form::SetModal() { window_->setWindowModality(Qt::ApplicationModal); }

void Form::SetClosesOnEscape() {
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window_);
    escape->setContext(Qt::WindowShortcut);
    // With window_ as the context the connection ends with the window, which the destructor
    // deletes, so `this` is valid whenever it fires.
    QObject::connect(escape, &QShortcut::activated, window_, [this] { Close(); });
}

// Qt's letter key codes are the upper-case ASCII values: 'y' is 121 - 97 + 65 = 89, Qt::Key_Y.
// Digits pass unchanged.
void Form::AddPlainKey(char key, std::function<void()> action) {
    // As a button's plain key (Buttons.cpp): the upper-case character, on the main keys and
    // the keypad; a text field with the focus takes the character first.
    const int code = key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
    for (const QKeyCombination combination :
         {QKeyCombination(Qt::Key(code)), QKeyCombination(Qt::KeypadModifier, Qt::Key(code))}) {
        auto* shortcut = new QShortcut(QKeySequence(combination), window_);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, window_, [action] { Guarded(action); });
    }
}

}  // namespace platform
