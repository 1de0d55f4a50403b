#pragma once
// The user's hands: acts on the controls' Qt widgets with the events a person, the desktop
// or an assistive tool produces (mouse clicks, key presses, the clipboard, the wheel, the
// accessibility interface). Each helper works on a control whose window is shown: it makes
// that window the active one first, as a user does by clicking into it, and throws
// std::logic_error when the control cannot be reached (hidden, disabled, focus refused).
#include <string>

#include <Qt>

namespace platform {
class Control;
class ComboBox;
class Form;
class MenuItem;
class Timer;
}  // namespace platform

class QWidget;

// Makes the window of `w` the active one, as a user does by clicking into it, and waits
// (bounded) until the window system says it is.
void Activate(QWidget* w);

// A left click in the middle of the control's widget, through Qt's event delivery, so a
// disabled control ignores it as it does on screen. (Unlike ClickInto, it asks nothing of
// the window: buttons and labels are pressed on hidden windows too.)
void Click(platform::Control& control);
// The user choosing the menu item (as a click on it in its menu does).
void Click(platform::MenuItem& item);
// What a double-click delivers: press, release, double-click press, release.
void DoubleClick(platform::Control& control);
// A key pressed where the keyboard focus of the form's window is (the window itself when no
// control holds it).
void KeyToFocus(platform::Form& form, Qt::Key key);

// One interval of the timer running out, as the event loop delivers it; nothing when the
// timer is stopped.
void Tick(platform::Timer& timer);
// Whether the timer is counting, and the milliseconds left of its current interval.
bool Running(const platform::Timer& timer);
int Remaining(const platform::Timer& timer);

// A left click into the control (for a combo box, into its typing area), which gives it
// the keyboard focus.
void ClickInto(platform::Control& c);

// Clicks into the field, selects its whole text (Ctrl+A) and types `utf8` key by key, so the
// typed text replaces what was there; an empty `utf8` deletes it. A line break in `utf8`
// (LF, CR or CR LF) is a press of Return. Characters outside ASCII arrive as key presses that
// carry their text, as a keyboard layout or an input method delivers them.
void TypeInto(platform::Control& c, const std::string& utf8);

// Selects the whole text of the widget that has the keyboard focus now and types `utf8` over
// it key by key, as TypeInto does: for windows the program does not own (a file dialog).
void TypeAtFocus(const std::string& utf8);

// Clicks into the field, selects its whole text and pastes `utf8` from the clipboard (Ctrl+V).
void PasteInto(platform::Control& c, const std::string& utf8);

// One key press on the widget that has the keyboard focus now.
void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Turns the mouse wheel over the middle of the control, whatever has the focus; `delta` in
// eighths of a degree (120 is one notch; positive turns away from the user).
void Wheel(platform::Control& c, int delta);

// Opens the combo box's list with a click on its arrow and clicks item `index`.
void Choose(platform::ComboBox& c, int index);

// Sets the field's whole text as an assistive tool does, through the accessibility
// interface's editable text (for a combo box, that of its typing area).
void SetTextByAccessibility(platform::Control& c, const std::string& utf8);
