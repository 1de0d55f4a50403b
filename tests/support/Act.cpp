#include "support/Act.h"

#include <stdexcept>

#include <QtTest/qtestspontaneevent.h>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <QWheelEvent>

#include "platform/Controls.h"
#include "platform/Form.h"

namespace {

void fail(const char* what) { throw std::logic_error(what); }

// Brings the window to the front and gives it the keyboard, as the window manager does when
// the user clicks into it.
void activate(QWidget* w) {
    if (!w->isVisible()) fail("the control is not on screen: its window is hidden");
    QWidget* window = w->window();
    if (QApplication::activeWindow() == window) return;
    window->activateWindow();
    // The activation arrives as an event from the window system. The program's timers are
    // left out while it is fetched: a tick now would be one the test did not ask for.
    QElapsedTimer waited;
    waited.start();
    while (QApplication::activeWindow() != window) {
        if (QGuiApplication::focusWindow() == window->windowHandle()) {
            // The offscreen platform has no window manager: a window hidden and shown again
            // while it had the focus keeps it there, and no new activation comes. The
            // window manager's part is played here instead.
            QT_WARNING_PUSH
            QT_WARNING_DISABLE_DEPRECATED
            QApplication::setActiveWindow(window);
            QT_WARNING_POP
            break;
        }
        if (waited.elapsed() > 5000) fail("the window did not become active");
        QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
    }
    if (QApplication::activeWindow() != window) fail("the window did not become active");
}

// A mouse event as the window system delivers it.
void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&e);
    qApp->notify(w, &e);
}

// Where a click into the control lands: a combo box's typing area, a text box's page.
QWidget* clickTarget(QWidget* w) {
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit()) return combo->lineEdit();
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) return area->viewport();
    return w;
}

QWidget* focused() {
    QWidget* f = QApplication::focusWidget();
    if (!f) fail("no widget has the keyboard focus");
    return f;
}

void typeText(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QChar('\r') || c == QChar('\n')) {
            if (c == QChar('\r') && i + 1 < text.size() && text.at(i + 1) == QChar('\n')) ++i;
            QTest::keyClick(focused(), Qt::Key_Return);
        } else if (c.unicode() > 0x20 && c.unicode() < 0x7F) {
            QTest::keyClick(focused(), c.toLatin1());
        } else if (c == QChar(' ')) {
            QTest::keyClick(focused(), Qt::Key_Space, Qt::NoModifier);
        } else {
            // A key press that carries the character (both halves of a surrogate pair).
            QString one(c);
            if (c.isHighSurrogate() && i + 1 < text.size()) one += text.at(++i);
            QTest::sendKeyEvent(QTest::Click, focused(), Qt::Key_unknown, one, Qt::NoModifier);
        }
    }
}

void selectAll() { QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier); }

}  // namespace

void Activate(QWidget* w) { activate(w); }

void ClickInto(platform::Control& c) {
    QWidget* w = c.Widget();
    activate(w);
    if (!w->isEnabled()) fail("the control is disabled");
    QWidget* target = clickTarget(w);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
    QWidget* f = QApplication::focusWidget();
    if (!f || (f != w && !w->isAncestorOf(f))) fail("the click did not give the control the focus");
}

void TypeInto(platform::Control& c, const std::string& utf8) {
    ClickInto(c);
    selectAll();
    if (utf8.empty()) QTest::keyClick(focused(), Qt::Key_Delete);
    else typeText(QString::fromUtf8(utf8));
}

void TypeAtFocus(const std::string& utf8) {
    selectAll();
    typeText(QString::fromUtf8(utf8));
}

void PasteInto(platform::Control& c, const std::string& utf8) {
    QGuiApplication::clipboard()->setText(QString::fromUtf8(utf8));
    ClickInto(c);
    selectAll();
    QTest::keyClick(focused(), Qt::Key_V, Qt::ControlModifier);
}

void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) { QTest::keyClick(focused(), key, modifiers); }

void Wheel(platform::Control& c, int delta) {
    QWidget* w = c.Widget();
    activate(w);
    const QPoint middle = w->rect().center();
    // The wheel goes to the widget under the mouse, and from there up to whoever takes it.
    QWidget* under = w->childAt(middle);
    if (!under) under = w;
    const QPoint local = under->mapFrom(w, middle);
    QWheelEvent e(local, under->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&e);  // as from the window system: it propagates
    qApp->notify(under, &e);
}

void Choose(platform::ComboBox& c, int index) {
    auto* combo = qobject_cast<QComboBox*>(c.Widget());
    activate(combo);
    // The arrow sits at the right end of the box.
    QTest::mouseClick(combo, Qt::LeftButton, Qt::NoModifier, QPoint(combo->width() - 4, combo->height() / 2));
    QAbstractItemView* view = combo->view();
    if (!view->isVisible()) fail("the list did not open");
    const QPoint item = view->visualRect(combo->model()->index(index, 0)).center();
    if (!view->viewport()->rect().contains(item)) fail("no such item on show in the list");
    // The pointer travels from the arrow to the item, then clicks it.
    sendMouse(view->viewport(), QEvent::MouseMove, item, Qt::NoButton, Qt::NoButton);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, item);
    if (view->isVisible()) fail("the list did not close on the click");
}

void SetTextByAccessibility(platform::Control& c, const std::string& utf8) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(c.Widget());
    if (iface && !iface->editableTextInterface()) {
        // A combo box: the typing area is one of its children.
        QAccessibleInterface* parent = iface;
        iface = nullptr;
        for (int i = 0; i < parent->childCount(); ++i)
            if (QAccessibleInterface* child = parent->child(i); child && child->editableTextInterface())
                iface = child;
    }
    if (!iface || !iface->textInterface()) fail("the control offers no editable text to assistive tools");
    iface->editableTextInterface()->replaceText(0, iface->textInterface()->characterCount(),
                                                QString::fromUtf8(utf8));
}

// ---- buttons, labels, menus and the timer ---------------------------------------------

void Click(platform::Control& control) {
    QWidget* w = control.Widget();
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

void Click(platform::MenuItem& item) { item.Action()->trigger(); }

void DoubleClick(platform::Control& control) {
    QWidget* w = control.Widget();
    const QPoint p = w->rect().center();
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, p);
}

void KeyToFocus(platform::Form& form, Qt::Key key) {
    QWidget* w = form.Window()->focusWidget();
    QTest::keyClick(w ? w : form.Window(), key);
}

void Tick(platform::Timer& timer) {
    QTimer* t = timer.Object();
    if (!t->isActive()) return;  // a stopped timer gets no timer events
    // What the event dispatcher sends when the interval has run out.
    QTimerEvent e(t->timerId());
    QCoreApplication::sendEvent(t, &e);
}

bool Running(const platform::Timer& timer) { return timer.Object()->isActive(); }

int Remaining(const platform::Timer& timer) { return timer.Object()->remainingTime(); }
