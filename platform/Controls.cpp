#include "platform/Controls.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QValidator>
#include <QVariant>

#include "platform/Errors.h"
#include "platform/Form.h"
#include "platform/Pictures.h"
#include "platform/QtText.h"
#include "platform/Services.h"

namespace platform {

// ---- cursors ---------------------------------------------------------------------------

namespace {
QMap<int, QCursor>& cursorTable() {
    static QMap<int, QCursor> table;
    return table;
}

QCursor cursorFor(int number) {
    if (number == crDefault) return QCursor(Qt::ArrowCursor);
    if (number == crHandPoint) return QCursor(Qt::PointingHandCursor);
    auto& t = cursorTable();
    auto it = t.find(number);
    return it != t.end() ? *it : QCursor(Qt::ArrowCursor);
}
}  // namespace

void RegisterCursor(int number, const Bytes& resourceName) {
    const QPixmap pix = PngPicture(QStringLiteral(":/cursors/") + ToQ(resourceName) + QStringLiteral(".png"));
    // The picture's hot spot is the tip of the index finger.
    cursorTable()[number] = pix.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(pix, 10, 2);
}

// ---- font --------------------------------------------------------------------------------

void Font::changed() {
    if (onChange_) onChange_();
}
void Font::SetName(const Bytes& faceName) {
    name_ = faceName;
    changed();
}
int Font::Size() const {
    // Points at 96 pixels to the inch, rounded as the Windows MulDiv does.
    return (heightPx_ * 72 + 48) / 96;
}
void Font::SetSize(int points) {
    const long long px = (static_cast<long long>(points) * 96 + (points >= 0 ? 36 : -36)) / 72;
    heightPx_ = static_cast<int>(px < 0 ? -px : px);
    changed();
}
void Font::SetHeight(int pixels) {
    heightPx_ = pixels < 0 ? -pixels : pixels;
    changed();
}
void Font::SetBold(bool on) {
    bold_ = on;
    changed();
}
void Font::SetItalic(bool on) {
    italic_ = on;
    changed();
}
void Font::SetColor(Color c) {
    color_ = c;
    changed();
}
void Font::Assign(const Font& other) {
    name_ = other.name_;
    heightPx_ = other.heightPx_;
    bold_ = other.bold_;
    italic_ = other.italic_;
    color_ = other.color_;
    changed();
}

void Font::SetStyle(int heightPx, bool bold, bool italic, Color c) {
    heightPx_ = heightPx < 0 ? -heightPx : heightPx;
    bold_ = bold;
    italic_ = italic;
    color_ = c;
    changed();
}

// ---- control -----------------------------------------------------------------------------

Control::Control(Container& parent, QWidget* widget, int left, int top, int width, int height)
    : form_(parent.OwnerForm()), widget_(widget) {
    widget_->setParent(parent.ClientWidget());
    widget_->setGeometry(left, top, width, height);
    font_.Assign(parent.ChildFont());
    font_.onChange_ = [this] { ApplyFont(); };
    ApplyFont();
    widget_->show();
}

Control::~Control() {
    font_.onChange_ = nullptr;
    delete widget_;
}

void Control::ApplyFont() {
    widget_->setFont(ToQFont(font_));
    ApplyTextColor(font_.GetColor());
}

void Control::ApplyTextColor(Color c) {
    QPalette pal = widget_->palette();
    const QColor col = ToQColor(c);
    // Only the enabled states: a disabled control keeps the style's greyed text, so the
    // user can see at a glance that it does not respond.
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            pal.setColor(group, role, col);
    widget_->setPalette(pal);
}

// Disabling the control that has the focus would make Qt pass the focus on to the next
// control in the tab chain, where a key meant for this one then lands (a Space after a
// time-out would open the hint box). The focus stays parked with this control instead: the
// window holds no focus widget meanwhile, and enabling the control gives it back, unless
// the user has put the focus elsewhere in between.
namespace {
const char* const kParkedFocus = "kiptestParkedFocus";
}

void Control::SetEnabled(bool on) {
    enabled_ = on;
    QWidget* window = widget_->window();
    if (!on && Focused()) {
        window->setProperty(kParkedFocus, QVariant::fromValue(QPointer<QObject>(widget_)));
        if (QWidget* f = window->focusWidget()) f->clearFocus();
    }
    widget_->setEnabled(on);
    if (on) {
        const QVariant parked = window->property(kParkedFocus);
        if (parked.isValid() && parked.value<QPointer<QObject>>() == widget_) {
            window->setProperty(kParkedFocus, QVariant());
            if (!window->focusWidget() && widget_->isVisible()) widget_->setFocus(Qt::OtherFocusReason);
        }
    }
}

void Control::SetVisible(bool on) {
    visible_ = on;
    widget_->setVisible(on);
}

void Control::SetFocus() {
    if (!enabled_ || !visible_ || !form_->Visible() || !form_->Enabled()) throw EInvalidOperation();
    widget_->setFocus(Qt::OtherFocusReason);
}

bool Control::Focused() const {
    QWidget* w = widget_->window()->focusWidget();
    return w && (w == widget_ || widget_->isAncestorOf(w));
}

void Control::SetHint(const Bytes& hint) {
    hint_ = hint;
    widget_->setToolTip(ToQ(hint));
}

void Control::SetCursor(int number) {
    cursor_ = number;
    widget_->setCursor(cursorFor(number));
}

void Control::SetTabStop(bool on) {
    tabStop_ = on;
    // A control that never takes the focus (a speed button) keeps it that way.
    if (widget_->focusPolicy() == Qt::NoFocus) return;
    widget_->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}

void Control::SetBounds(int left, int top, int width, int height) {
    SettleGeometry();  // a fit still due would otherwise undo these bounds later
    widget_->setGeometry(left, top, width, height);
}

int Control::Left() const {
    SettleGeometry();
    return widget_->x();
}
int Control::Top() const {
    SettleGeometry();
    return widget_->y();
}
int Control::Width() const {
    SettleGeometry();
    return widget_->width();
}
int Control::Height() const {
    SettleGeometry();
    return widget_->height();
}

// ---- label -------------------------------------------------------------------------------

class Label::Filter : public QObject {
public:
    explicit Filter(Label* label) : label_(label) {}
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::Show:  // before the window is mapped or painted
            label_->SettleGeometry();
            break;
        case QEvent::Enter:
            Guarded([this] { label_->MouseEnter(); });
            break;
        case QEvent::Leave:
            Guarded([this] { label_->MouseLeave(); });
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* m = static_cast<QMouseEvent*>(e);
            const int b = buttonNumber(m->button());
            const QPoint p = m->position().toPoint();
            // The second press of a double-click is a double-click only, not a second click.
            if (b == 1) label_->clickArmed_ = e->type() == QEvent::MouseButtonPress;
            Guarded([&] { label_->MouseDown(b, p.x(), p.y()); });
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(e);
            const int b = buttonNumber(m->button());
            const QPoint p = m->position().toPoint();
            Guarded([&] { label_->MouseUp(b, p.x(), p.y()); });
            return true;
        }
        default:
            break;
        }
        return false;
    }

private:
    static int buttonNumber(Qt::MouseButton b) {
        if (b == Qt::RightButton) return 2;
        if (b == Qt::MiddleButton) return 3;
        return 1;
    }
    Label* label_;
};

namespace {
Qt::Alignment qtAlign(Alignment a) {
    switch (a) {
    case Alignment::Right: return Qt::AlignRight | Qt::AlignTop;
    case Alignment::Center: return Qt::AlignHCenter | Qt::AlignTop;
    case Alignment::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}
}  // namespace

Label::Label(Container& parent, int left, int top, int width, int height, const Bytes& caption,
             Alignment align)
    : Control(parent, new QLabel, left, top, width, height),
      filter_(std::make_unique<Filter>(this)),
      align_(align),
      designWidth_(width),
      designHeight_(height) {
    auto* l = static_cast<QLabel*>(widget_);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(qtAlign(align));
    l->setAutoFillBackground(false);
    l->installEventFilter(filter_.get());
    SetCaption(caption);
}

Label::~Label() { widget_->removeEventFilter(filter_.get()); }

void Label::SetCaption(const Bytes& caption) {
    caption_ = caption;
    ShowCaption();
    FitText();
}

void Label::SetShowAccelChar(bool on) {
    if (on == showAccelChar_) return;
    showAccelChar_ = on;
    ShowCaption();
    FitText();
}

namespace {
// A caption as a label draws it when "&" marks a mnemonic, as on buttons and menu items:
// "&&" draws one "&", any other "&" is not drawn and underlines the character after it (the
// first such character only); a trailing "&" draws nothing.
struct Mnemonic {
    QString plain;      // the text drawn, and what assistive technology reads
    int at = -1;        // where the underlined character starts in `plain`
    int length = 0;     // 1, or 2 for a character beyond the BMP
};

Mnemonic parseMnemonic(const QString& text) {
    Mnemonic m;
    m.plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) {
            m.plain += text[i];
            continue;
        }
        if (++i >= text.size()) break;
        if (text[i] != QLatin1Char('&') && m.at < 0) {
            m.at = static_cast<int>(m.plain.size());
            m.length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        }
        m.plain += text[i];
    }
    return m;
}

// Rich text that draws `m` exactly: blanks and line breaks kept, the mnemonic underlined.
QString mnemonicHtml(const Mnemonic& m, bool wrap) {
    const auto escaped = [](const QString& t) {
        QString h = t.toHtmlEscaped();
        h.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
        h.replace(QLatin1Char('\n'), QLatin1String("<br>"));
        h.replace(QLatin1Char('\r'), QLatin1String("<br>"));
        return h;
    };
    QString html = wrap ? QStringLiteral("<span style=\"white-space:pre-wrap\">")
                        : QStringLiteral("<span style=\"white-space:pre\">");
    if (m.at < 0) {
        html += escaped(m.plain);
    } else {
        html += escaped(m.plain.left(m.at)) + QLatin1String("<u>") + escaped(m.plain.mid(m.at, m.length)) +
                QLatin1String("</u>") + escaped(m.plain.mid(m.at + m.length));
    }
    return html + QLatin1String("</span>");
}
}  // namespace

void Label::ShowCaption() {
    auto* l = static_cast<QLabel*>(widget_);
    const QString text = ToQ(caption_);
    // Plain text where "&" means nothing: no markup to lay out, the common case.
    QString shown = text;
    if (!showAccelChar_ || !text.contains(QLatin1Char('&'))) {
        l->setTextFormat(Qt::PlainText);
        l->setText(text);
    } else {
        const Mnemonic m = parseMnemonic(text);
        shown = m.plain;
        l->setTextFormat(Qt::RichText);
        l->setText(mnemonicHtml(m, wordWrap_));
    }
    // Assistive technology reads what is drawn (Qt would strip every "&" of a label's text,
    // also where the label shows it literally); fitting measures it too.
    l->setAccessibleName(shown);
}

void Label::ApplyFont() {
    Control::ApplyFont();
    if (filter_) FitText();  // not during construction: the caption is not set yet
}

void Label::FitText() {
    if (!autoSize_) {
        fitPending_ = false;
        return;
    }
    if (widget_->isVisible())
        FitNow();
    else
        fitPending_ = true;
}

void Label::SettleGeometry() const {
    if (fitPending_) const_cast<Label*>(this)->FitNow();
}

void Label::FitNow() {
    fitPending_ = false;
    if (wordWrap_) {
        // A wrapping label keeps its width and grows (or shrinks) to the height its lines
        // take, so no line is clipped at the bottom.
        const int h = static_cast<QLabel*>(widget_)->heightForWidth(widget_->width());
        if (h > 0) widget_->resize(widget_->width(), h);
        return;
    }
    const QFontMetrics fm(widget_->font());
    const QString text = widget_->accessibleName();  // the caption as drawn
    int w = 0;
    for (const QString& line : text.split(QChar('\n'))) w = std::max(w, fm.horizontalAdvance(line));
    const int h = fm.height() * static_cast<int>(text.count(QChar('\n')) + 1);
    const QRect g = widget_->geometry();
    const int left = align_ == Alignment::Right ? g.right() + 1 - w : g.left();
    widget_->setGeometry(left, g.top(), w, h);
}

void Label::SetAutoSize(bool on) {
    autoSize_ = on;
    FitText();
}

void Label::SetWordWrap(bool on) {
    wordWrap_ = on;
    if (static_cast<QLabel*>(widget_)->textFormat() == Qt::RichText) ShowCaption();
    static_cast<QLabel*>(widget_)->setWordWrap(on);
    // A wrapping label keeps its designed width and wraps the text inside it.
    if (on) widget_->resize(designWidth_, designHeight_);
    FitText();
}

void Label::SetTransparent(bool on) { widget_->setAttribute(Qt::WA_TranslucentBackground, on); }

void Label::MouseDown(int, int, int) {}

void Label::MouseUp(int button, int x, int y) {
    if (button != 1) return;
    const bool armed = clickArmed_;
    clickArmed_ = false;
    if (armed && widget_->rect().contains(x, y)) Click();
}

void Label::Click() {
    if (Enabled() && OnClick) Guarded(OnClick);
}

void Label::CursorPos(int& x, int& y) const {
    const QPoint p = widget_->mapFromGlobal(QCursor::pos());
    x = p.x();
    y = p.y();
}

void Label::Repaint() { widget_->update(); }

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
    : Control(parent, new QPushButton, left, top, width, height), keys_(std::make_unique<KeyFilter>()) {
    auto* b = static_cast<QAbstractButton*>(widget_);
    QObject::connect(b, &QAbstractButton::clicked, b, [this] { Guarded([this] { Pressed(); }); });
    b->installEventFilter(keys_.get());
    SetCaption(caption);
}

Button::~Button() { widget_->removeEventFilter(keys_.get()); }

void Button::SetCaption(const Bytes& caption) {
    caption_ = caption;
    static_cast<QAbstractButton*>(widget_)->setText(ToQ(caption));
}

void Button::SetDefault(bool on) {
    if (auto* p = qobject_cast<QPushButton*>(widget_)) {
        p->setDefault(on);
        p->setAutoDefault(on);
    }
}

void Button::Pressed() {
    if (OnClick) OnClick();
}

BitBtn::BitBtn(Container& parent, int left, int top, int width, int height, const Bytes& caption,
               BitBtnKind kind, const char* glyph)
    : Button(parent, left, top, width, height, caption), kind_(kind) {
    if (glyph) {
        const QIcon icon = PngIcon(QStringLiteral(":/glyphs/") + QString::fromLatin1(glyph) + QStringLiteral(".png"));
        static_cast<QAbstractButton*>(widget_)->setIcon(icon);
    }
}

void BitBtn::Pressed() {
    if (kind_ == BitBtnKind::Close) {
        form_->Close();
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

// ---- one-line text -----------------------------------------------------------------------

namespace {
// A one-line field never holds a line break: a saved break would split its line in two and
// shift every later record by one on the next load. A break that arrives anyway (pasted,
// dropped, set by an assistive tool) becomes a blank, which is also how the field draws it,
// so what is stored is what the user sees, and words on either side stay apart. A CR LF pair
// is one break. A NUL goes the same way: loading stops at a NUL byte, so one saved in a line
// would cut the file short.
class OneLine : public QValidator {
public:
    explicit OneLine(QObject* parent) : QValidator(parent) {}
    State validate(QString& input, int& pos) const override {
        QString out;
        out.reserve(input.size());
        int newPos = pos;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            if (c == QChar('\r') && i + 1 < input.size() && input.at(i + 1) == QChar('\n')) {
                if (i + 1 < pos) --newPos;  // the pair shrinks to one character
                ++i;
                out += QChar(' ');
            } else if (c == QChar('\r') || c == QChar('\n') || c == QChar(0x2028) ||
                       c == QChar(0x2029) || c == QChar(0)) {
                out += QChar(' ');
            } else {
                out += c;
            }
        }
        if (out.size() != input.size()) pos = newPos;
        input = out;
        return Acceptable;
    }
};
}  // namespace

Edit::Edit(Container& parent, int left, int top, int width, int height, const Bytes& text)
    : Control(parent, new QLineEdit, left, top, width, height) {
    auto* e = static_cast<QLineEdit*>(widget_);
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
    const QString now = static_cast<QLineEdit*>(widget_)->text();
    return now == QStringView(shown_) ? text_ : FromQ(now);
}

void Edit::SetText(const Bytes& text) {
    auto* e = static_cast<QLineEdit*>(widget_);
    text_ = text;
    updating_ = true;
    e->setText(ToQ(text));
    updating_ = false;
    shown_ = e->text().toStdU16String();
}

// ---- multi-line text ---------------------------------------------------------------------

Memo::Memo(Container& parent, int left, int top, int width, int height)
    : Control(parent, new QPlainTextEdit, left, top, width, height) {
    auto* m = static_cast<QPlainTextEdit*>(widget_);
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
    const QString now = static_cast<QPlainTextEdit*>(widget_)->toPlainText();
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
    auto* m = static_cast<QPlainTextEdit*>(widget_);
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
    const bool clean = text_.empty() ||
                       (text_.size() >= 2 && text_.compare(text_.size() - 2, 2, "\r\n") == 0);
    const Bytes piece = clean ? line + "\r\n" : "\r\n" + line;
    text_ += piece;
    // Only the new piece is converted and inserted: the logs grow for the whole run.
    auto* m = static_cast<QPlainTextEdit*>(widget_);
    updating_ = true;
    const NoUndo noUndo(m);
    QTextCursor c(m->document());
    c.movePosition(QTextCursor::End);
    c.insertText(ToQ(piece));
    updating_ = false;
    m->verticalScrollBar()->setValue(m->verticalScrollBar()->maximum());
}

void Memo::SetWordWrap(bool on) {
    static_cast<QPlainTextEdit*>(widget_)->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth
                                                               : QPlainTextEdit::NoWrap);
}

void Memo::SetScrollBars(bool vertical) {
    static_cast<QPlainTextEdit*>(widget_)->setVerticalScrollBarPolicy(
        vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void Memo::SetBorder(bool on) {
    static_cast<QPlainTextEdit*>(widget_)->setFrameShape(on ? QFrame::StyledPanel : QFrame::NoFrame);
}

void Memo::SetBackground(Color c) {
    QPalette pal = widget_->palette();
    pal.setColor(QPalette::Base, ToQColor(c));
    widget_->setPalette(pal);
}

void Memo::SetReadOnly(bool on) { static_cast<QPlainTextEdit*>(widget_)->setReadOnly(on); }

void Memo::SetTabLeaves(bool on) { static_cast<QPlainTextEdit*>(widget_)->setTabChangesFocus(on); }

// ---- combo box ---------------------------------------------------------------------------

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
    : Control(parent, new QComboBox, left, top, width, height), wheelGuard_(std::make_unique<WheelGuard>()) {
    auto* c = static_cast<QComboBox*>(widget_);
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
    auto* c = static_cast<QComboBox*>(widget_);
    const QSignalBlocker block(c);
    updating_ = true;
    const QString keep = c->currentText();
    c->addItem(ToQ(item));  // the first item becomes the current one and replaces the text
    selectItemShowing(c, keep);
    c->setEditText(keep);
    updating_ = false;
}

Bytes ComboBox::Text() const {
    const QString now = static_cast<QComboBox*>(widget_)->currentText();
    return now == QStringView(shown_) ? text_ : FromQ(now);
}

void ComboBox::SetText(const Bytes& text) {
    auto* c = static_cast<QComboBox*>(widget_);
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

// ---- panel, bevel, image -----------------------------------------------------------------

Panel::Panel(Container& parent, int left, int top, int width, int height, BevelCut outer,
             BevelCut inner)
    : Control(parent, new QFrame, left, top, width, height) {
    auto* f = static_cast<QFrame*>(widget_);
    const BevelCut main = outer != BevelCut::None ? outer : inner;
    f->setFrameShape(main == BevelCut::None ? QFrame::NoFrame : QFrame::Panel);
    f->setFrameShadow(main == BevelCut::Lowered ? QFrame::Sunken : QFrame::Raised);
    f->setLineWidth(outer != BevelCut::None && inner != BevelCut::None ? 2 : 1);
}

Bevel::Bevel(Container& parent, int left, int top, int width, int height)
    : Control(parent, new QFrame, left, top, width, height) {
    auto* f = static_cast<QFrame*>(widget_);
    f->setFrameShape(QFrame::Box);
    f->setFrameShadow(QFrame::Sunken);
    f->setAttribute(Qt::WA_TransparentForMouseEvents);
    f->lower();
}

Image::Image(Container& parent, int left, int top, int width, int height, const char* resource)
    : Control(parent, new QLabel, left, top, width, height) {
    auto* l = static_cast<QLabel*>(widget_);
    l->setScaledContents(true);
    l->setPixmap(PngPicture(QString::fromLatin1(resource)));
}

// ---- menu --------------------------------------------------------------------------------

MainMenu::MainMenu(Form& form) : form_(form), bar_(new QMenuBar) { form.AttachMenu(*this); }

namespace {
void connectTrigger(QAction* action, MenuItem* item) {
    QObject::connect(action, &QAction::triggered, action, [item] { item->Click(); });
}
}  // namespace

MenuItem::MenuItem(MainMenu& menu, const Bytes& caption) : caption_(caption) {
    menu_ = new QMenu(ToQ(caption), menu.Bar());
    action_ = menu.Bar()->addMenu(menu_);
}

MenuItem::MenuItem(MainMenu& menu, const Bytes& caption, Plain) : caption_(caption) {
    action_ = menu.Bar()->addAction(ToQ(caption));
    connectTrigger(action_, this);
}

MenuItem::MenuItem(MenuItem& parent, const Bytes& caption) : caption_(caption) {
    if (!parent.menu_) parent.menu_ = new QMenu;  // not expected: top-level items have one
    if (caption == "-") {
        action_ = parent.menu_->addSeparator();
    } else {
        action_ = parent.menu_->addAction(ToQ(caption));
        connectTrigger(action_, this);
    }
}

MenuItem::~MenuItem() {
    delete action_;
    delete menu_;
}

void MenuItem::SetCaption(const Bytes& caption) {
    caption_ = caption;
    if (menu_) menu_->setTitle(ToQ(caption));
    action_->setText(ToQ(caption));
}

void MenuItem::SetChecked(bool on) {
    checked_ = on;
    if (on) action_->setCheckable(true);
    action_->setChecked(on);
}

void MenuItem::SetEnabled(bool on) {
    enabled_ = on;
    action_->setEnabled(on);
}

void MenuItem::Click() {
    // Qt toggles a checkable action by itself; the check mark is the handler's business.
    if (action_->isCheckable()) action_->setChecked(checked_);
    if (enabled_ && OnClick) Guarded(OnClick);
}

// ---- timer -------------------------------------------------------------------------------

Timer::Timer(Form& owner, int intervalMs) : timer_(new QTimer(owner.Window())), interval_(intervalMs) {
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] { Tick(); });
}

Timer::~Timer() { delete timer_; }

void Timer::SetEnabled(bool on) {
    if (on == enabled_) return;  // enabling an enabled timer must not restart its interval
    enabled_ = on;
    if (on) {
        timer_->start(interval_);
    } else {
        timer_->stop();
    }
}

void Timer::Tick() {
    if (enabled_ && OnTimer) Guarded(OnTimer);
}

// ---- file dialogs ------------------------------------------------------------------------

bool FileDialog::Execute() {
    FileDialogRequest r;
    r.save = save_;
    r.title = Title;
    r.filter = Filter;
    r.defaultExt = DefaultExt;
    r.fileName = FileName;
    r.owner = &owner_;
    QString path;
    if (!services().RunFileDialog(r, path)) return false;
    FileName = PathFromQt(path);
    return true;
}

}  // namespace platform
