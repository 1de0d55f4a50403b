#include "platform/TextControls.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/Errors.h"
#include "platform/OneLine.h"
#include "platform/QtText.h"

namespace platform {

// ---- one-line text -----------------------------------------------------------------------

class Edit::KeyGate : public QObject {
public:
    explicit KeyGate(QObject* field) : QObject(field) { field->installEventFilter(this); }
    void Close(const std::string& keys, int milliseconds) {
        keys_ = QString::fromLatin1(keys.data(), static_cast<qsizetype>(keys.size()));
        milliseconds_ = milliseconds;
        since_.start();
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !since_.isValid() || since_.elapsed() >= milliseconds_)
            return false;
        const QString text = static_cast<QKeyEvent*>(e)->text();
        return text.size() == 1 && keys_.contains(text);
    }

private:
    QString keys_;
    qint64 milliseconds_ = 0;
    QElapsedTimer since_;
};

Edit::Edit(Container& parent, int left, int top, int width, int height, const Bytes& text)
    : ControlOf(parent, left, top, width, height) {
    QLineEdit* e = widget();
    e->setValidator(new OneLine(e));
    // textChanged rather than textEdited: a change made through the accessibility interface
    // is the user's too, and only textChanged reports it.
    QObject::connect(e, &QLineEdit::textChanged, e, [this](const QString&) {
        if (updating_) return;
        if (OnChange) Guarded(OnChange);
    });
    SetText(text);
}

Bytes Edit::Text() const {
    const QString now = widget()->text();
    return now == QStringView(shown_) ? text_ : FromQ(now);
}

void Edit::RefuseKeysFor(const std::string& keys, int milliseconds) {
    if (!gate_) gate_ = new KeyGate(widget());
    gate_->Close(keys, milliseconds);
}

void Edit::SetText(const Bytes& text) {
    QLineEdit* e = widget();
    text_ = text;
    updating_ = true;
    e->setText(ToQ(text));
    updating_ = false;
    shown_ = e->text().toStdU16String();
}

// ---- multi-line text ---------------------------------------------------------------------

Memo::Memo(Container& parent, int left, int top, int width, int height)
    : ControlOf(parent, left, top, width, height) {
    QPlainTextEdit* m = widget();
    m->setTabChangesFocus(true);
    m->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QObject::connect(m, &QPlainTextEdit::textChanged, m, [this] {
        if (updating_) return;
        touched_ = true;
        if (OnChange) Guarded(OnChange);
    });
}

void Memo::SyncFromUser() const {
    if (!touched_) return;
    touched_ = false;
    // Converting the whole text costs time on a long log, so it happens only after a change
    // the program did not make. An edit undone again shows the program's text once more, and
    // its exact bytes count again.
    const QString now = widget()->toPlainText();
    edited_ = now != ToQ(text_);
    userText_ = edited_ ? FromQ(now) : Bytes();
}

Bytes Memo::Text() const {
    SyncFromUser();
    return edited_ ? userText_ : text_;
}

namespace {
// The program's own changes are not the user's to undo, and keeping them in the undo
// history would make a log that grows all day hold every entry twice over.
class NoUndo {
public:
    explicit NoUndo(QPlainTextEdit* m) : doc_(m->document()) { doc_->setUndoRedoEnabled(false); }
    ~NoUndo() { doc_->setUndoRedoEnabled(true); }

private:
    QTextDocument* doc_;
};
}  // namespace

void Memo::SetText(const Bytes& text) {
    text_ = text;
    touched_ = false;
    edited_ = false;
    userText_.clear();
    updating_ = true;
    QPlainTextEdit* m = widget();
    const NoUndo noUndo(m);
    m->setPlainText(ToQ(text));
    updating_ = false;
}

void Memo::AppendLine(const Bytes& line) {
    SyncFromUser();
    if (edited_) {
        // The line goes after what is on show, the user's text included.
        text_ = std::move(userText_);
        userText_.clear();
        edited_ = false;
    }
    const bool clean =
        text_.empty() || (text_.size() >= 2 && text_.compare(text_.size() - 2, 2, "\r\n") == 0);
    const Bytes piece = clean ? line + "\r\n" : "\r\n" + line;
    text_ += piece;
    // Only the new piece is converted and inserted: the logs grow for the whole run.
    QPlainTextEdit* m = widget();
    updating_ = true;
    const NoUndo noUndo(m);
    QTextCursor c(m->document());
    c.movePosition(QTextCursor::End);
    c.insertText(ToQ(piece));
    updating_ = false;
    m->verticalScrollBar()->setValue(m->verticalScrollBar()->maximum());
}

void Memo::SetWordWrap(bool on) {
    widget()->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void Memo::SetScrollBars(bool vertical) {
    widget()->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void Memo::SetBorder(bool on) { widget()->setFrameShape(on ? QFrame::StyledPanel : QFrame::NoFrame); }

void Memo::SetBackground(Color c) {
    QPalette pal = widget_->palette();
    pal.setColor(QPalette::Base, ToQColor(c));
    widget_->setPalette(pal);
}

void Memo::SetReadOnly(bool on) { widget()->setReadOnly(on); }

void Memo::SetTabLeaves(bool on) { widget()->setTabChangesFocus(on); }

}  // namespace platform
