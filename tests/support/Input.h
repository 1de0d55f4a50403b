#pragma once
// A person's mouse and keyboard on the real Qt widgets: clicks, double-clicks and keys go
// through Qt's event delivery, so a disabled or hidden-behind-the-logic control behaves as
// it does on screen.
#include <Qt>

#include "platform/Controls.h"

// A left click in the middle of the control's widget.
void Click(platform::Control& control);
// The user choosing the menu item (as a click on it in its menu does).
void Click(platform::MenuItem& item);
void DoubleClick(platform::Control& control);
// A key pressed and released on the control's widget (which need not have the focus).
void Key(platform::Control& control, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
// A key pressed where the keyboard focus of the form's window is (the window itself when no
// control holds it).
void KeyToFocus(platform::Form& form, Qt::Key key);

// One interval of the timer running out, as the event loop delivers it; nothing when the
// timer is stopped.
void Tick(platform::Timer& timer);
// Whether the timer is counting, and the milliseconds left of its current interval.
bool Running(const platform::Timer& timer);
int Remaining(const platform::Timer& timer);
