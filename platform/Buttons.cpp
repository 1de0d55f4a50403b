#include "platform/Buttons.h"

#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>

#include "platform/Errors.h"
#include "platform/Pictures.h"
#include "platform/QtText.h"

namespace platform {

// ---- buttons -----------------------------------------------------------------------------

// On the desktop this program comes from, Return and Enter press the focused button just as
// Space does; Qt's push buttons take only Space outside dialogs.
class Button::KeyFilter : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) ||
            (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* b = static_cast<QAbstractButton*>(o);
        if (b->isEnabled()) b->click();
        return true;
    }
};

Button::Button(Container& parent, int left, int top, int width, int height, const Bytes& caption)
    : ControlOf(parent, left, top, width, height), keys_(std::make_unique<KeyFilter>()) {
    QPushButton* b = widget();
    QObject::connect(b, &QAbstractButton::clicked, b, [this] { Guarded([this] { Pressed(); }); });
    b->installEventFilter(keys_.get());
    SetCaption(caption);
}

Button::~Button() { widget_->removeEventFilter(keys_.get()); }

void Button::SetCaption(const Bytes& caption) {
    caption_ = caption;
    widget()->setText(ToQ(caption));
}

void Button::SetDefault(bool on) {
    widget()->setDefault(on);
    widget()->setAutoDefault(on);
}

void Button::AddPlainKey(char key) {
    QPushButton* b = widget();
    // Qt's keys for digits and letters are their upper-case characters. A text field that has
    // the focus claims a plain character before any shortcut sees it, so typing stays typing.
    const int code = key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
    for (const QKeyCombination combination :
         {QKeyCombination(Qt::Key(code)), QKeyCombination(Qt::KeypadModifier, Qt::Key(code))}) {
        auto* shortcut = new QShortcut(QKeySequence(combination), b);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, b, [b] {
            if (b->isEnabled()) b->click();
        });
    }
}

void Button::Pressed() {
    if (OnClick) OnClick();
}

BitBtn::BitBtn(Container& parent, int left, int top, int width, int height, const Bytes& caption,
               BitBtnKind kind, const char* glyph)
    : Button(parent, left, top, width, height, caption), kind_(kind) {
    if (glyph) {
        const QIcon icon =
            PngIcon(QStringLiteral(":/glyphs/") + QString::fromLatin1(glyph) + QStringLiteral(".png"));
        widget()->setIcon(icon);
    }
}

void BitBtn::Pressed() {
    if (kind_ == BitBtnKind::Close) {
        owner_->CloseWindow();
        return;
    }
    Button::Pressed();
}

SpeedButton::SpeedButton(Container& parent, int left, int top, int width, int height)
    : Button(parent, left, top, width, height, Bytes()) {
    // Raised like any button, and never takes the focus, not even on a click.
    SetTabStop(false);
    widget_->setFocusPolicy(Qt::NoFocus);
}

}  // namespace platform
