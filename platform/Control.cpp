#include "platform/Control.h"

#include <QCursor>
#include <QMap>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include "platform/Errors.h"
#include "platform/Pictures.h"
#include "platform/QtText.h"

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

// ---- control -----------------------------------------------------------------------------

Control::Control(Container& parent, QWidget* widget, int left, int top, int width, int height)
    : owner_(&parent.Owner()), widget_(widget) {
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
    if (!enabled_ || !visible_ || !owner_->TakesFocus()) throw EInvalidOperation();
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

}  // namespace platform
