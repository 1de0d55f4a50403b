#include "platform/ComboBox.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

#include "platform/Errors.h"
#include "platform/OneLine.h"
#include "platform/QtText.h"

namespace platform {

// The wheel over a combo box that does not have the focus must not step through its items:
// the user is scrolling past it, not choosing a value, and every step would be a change
// written into the file.
class ComboBox::WheelGuard : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Wheel && !static_cast<QWidget*>(watched)->hasFocus()) {
            e->ignore();  // passes on to the window, as over any place that does not scroll
            return true;
        }
        return false;
    }
};

ComboBox::ComboBox(Container& parent, int left, int top, int width, int height)
    : ControlOf(parent, left, top, width, height), wheelGuard_(std::make_unique<WheelGuard>()) {
    QComboBox* c = widget();
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    // Inline completion would turn a typed "1" into "10" behind the user's back, and commit
    // it when the field is left.
    c->setCompleter(nullptr);
    c->lineEdit()->setValidator(new OneLine(c->lineEdit()));
    // Qt's default lets the wheel take the focus; the focus comes from a click or the keyboard.
    c->setFocusPolicy(Qt::StrongFocus);
    c->installEventFilter(wheelGuard_.get());
    // Every way the user changes the text ends here: typing, pasting, an item chosen from the
    // list or stepped to with the keys, an assistive tool. Qt also rewrites the text with
    // itself (an item equal to the typed text taken on Enter or on leaving), which is no
    // change, and an item chosen that equals the text is none either.
    QObject::connect(c->lineEdit(), &QLineEdit::textChanged, c, [this](const QString& now) {
        if (updating_ || now == QStringView(seen_)) return;
        seen_ = now.toStdU16String();
        if (OnChange) Guarded(OnChange);
    });
}

ComboBox::~ComboBox() { widget_->removeEventFilter(wheelGuard_.get()); }

namespace {
// Makes Qt's current item the one whose text is `text`, or none.
void selectItemShowing(QComboBox* c, const QString& text) {
    c->setCurrentIndex(c->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}
}  // namespace

void ComboBox::AddItem(const Bytes& item) {
    items_.push_back(item);
    QComboBox* c = widget();
    const QSignalBlocker block(c);
    updating_ = true;
    const QString keep = c->currentText();
    c->addItem(ToQ(item));  // the first item becomes the current one and replaces the text
    selectItemShowing(c, keep);
    c->setEditText(keep);
    updating_ = false;
}

Bytes ComboBox::Text() const {
    const QString now = widget()->currentText();
    return now == QStringView(shown_) ? text_ : FromQ(now);
}

void ComboBox::SetText(const Bytes& text) {
    QComboBox* c = widget();
    text_ = text;
    const QSignalBlocker block(c);
    updating_ = true;
    // Qt's current item follows the text: otherwise leaving the box, or Enter, "restores" the
    // item Qt still holds, and the wheel and the arrow keys step from the wrong place.
    const QString shown = ToQ(text);
    selectItemShowing(c, shown);
    c->setEditText(shown);
    updating_ = false;
    shown_ = c->currentText().toStdU16String();
    seen_ = shown_;
}

}  // namespace platform
