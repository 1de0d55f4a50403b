/*
 * Turns test calls into Qt events sent straight to the widget, action or timer behind a platform
 * object. Delivery is synchronous, so the handlers have run by the time a helper returns. Timers
 * can be fired without waiting for their interval, which keeps tests independent of real time.
 */
#include "support/Input.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QTimerEvent>
#include <QWidget>
#include <QtTest/QTest>

#include "platform/Form.h"

void Click(platform::Control& control) {
    QWidget* w = control.Widget();
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

void Click(platform::MenuItem& item) { item.Action()->trigger(); }

void DoubleClick(platform::Control& control) {
    QWidget* w = control.Widget();
    const QPoint p = w->rect().center();
    // What a double-click delivers: press, release, double-click press, release.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, p);
}

void Key(platform::Control& control, Qt::Key key, Qt::KeyboardModifiers mods) {
    QTest::keyClick(control.Widget(), key, mods);
}

void KeyToFocus(platform::Form& form, Qt::Key key) {
    // Asks the window for its own focus widget, which it remembers even while it is not the active
    // window.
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

// QTimer reports -1 for a stopped timer and 0 for one that is overdue.
int Remaining(const platform::Timer& timer) { return timer.Object()->remainingTime(); }
