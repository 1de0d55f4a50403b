#include "platform/Label.h"

#include <algorithm>

#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>

#include "platform/Errors.h"
#include "platform/QtText.h"

namespace platform {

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
    case Alignment::Right:
        return Qt::AlignRight | Qt::AlignTop;
    case Alignment::Center:
        return Qt::AlignHCenter | Qt::AlignTop;
    case Alignment::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}
}  // namespace

Label::Label(Container& parent, int left, int top, int width, int height, const Bytes& caption,
             Alignment align)
    : ControlOf(parent, left, top, width, height),
      filter_(std::make_unique<Filter>(this)),
      align_(align),
      designWidth_(width),
      designHeight_(height) {
    QLabel* l = widget();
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
    QString plain;   // the text drawn, and what assistive technology reads
    int at = -1;     // where the underlined character starts in `plain`
    int length = 0;  // 1, or 2 for a character beyond the BMP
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
    QLabel* l = widget();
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
    if (widget_->isVisible()) FitNow();
    else fitPending_ = true;
}

void Label::FitIfDue() const {
    if (fitPending_) FitNow();
}

void Label::FitNow() const {
    fitPending_ = false;
    if (wordWrap_) {
        // A wrapping label keeps its width and grows (or shrinks) to the height its lines
        // take, so no line is clipped at the bottom.
        const int h = widget()->heightForWidth(widget_->width());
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
    if (widget()->textFormat() == Qt::RichText) ShowCaption();
    widget()->setWordWrap(on);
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

}  // namespace platform
