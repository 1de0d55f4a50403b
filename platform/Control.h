#pragma once
// The base of every control: a small class over one of Qt's standard widgets, placed at an
// absolute position on a container. Texts go in and come out as CP932 bytes; a control
// returns exactly the bytes it was given until the user edits it. Positions and sizes are
// in pixels.
#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/Text.h"

class QWidget;
class QMenuBar;
class QObject;

namespace platform {

// Screen cursor numbers.
constexpr int crDefault = 0;
constexpr int crHandPoint = -21;

// Registers a cursor under a number, from a picture in the program's resources
// (":/cursors/NAME.png"), replacing what the number held. Unknown names give the hand.
void RegisterCursor(int number, const Bytes& resourceName);

// What the controls ask of the window they sit in. Form implements it; the controls know
// their window only through this, so they come before the form and never include it.
class OwnerWindow {
public:
    virtual ~OwnerWindow() = default;
    // A control may take the focus only while its window is shown and enabled.
    virtual bool TakesFocus() const = 0;
    // As the user closing the window (a close button).
    virtual void CloseWindow() = 0;
    // Parent for the window's timers: they go with it.
    virtual QObject* TimerParent() const = 0;
    // The menu bar sits above the client area.
    virtual void AttachMenuBar(QMenuBar* bar) = 0;
};

// Something controls can be placed on: a form's client area or a panel.
class Container {
public:
    virtual ~Container() = default;
    virtual QWidget* ClientWidget() const = 0;
    virtual const Font& ChildFont() const = 0;
    virtual OwnerWindow& Owner() = 0;
};

class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Font& font() { return font_; }
    const Font& font() const { return font_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool Visible() const { return visible_; }
    void SetVisible(bool on);

    // Gives the keyboard focus; EInvalidOperation when the control or its window is
    // disabled or hidden.
    void SetFocus();
    bool Focused() const;

    const Bytes& Hint() const { return hint_; }
    void SetHint(const Bytes& hint);  // shown as a tooltip on hover
    int Cursor() const { return cursor_; }
    void SetCursor(int number);
    void SetTabStop(bool on);
    bool TabStop() const { return tabStop_; }

    void SetBounds(int left, int top, int width, int height);
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;

    OwnerWindow& Owner() const { return *owner_; }
    QWidget* Widget() const { return widget_; }

protected:
    Control(Container& parent, QWidget* widget, int left, int top, int width, int height);
    virtual void ApplyFont();
    // Brings a geometry that is worked out lazily up to date (see Label).
    virtual void SettleGeometry() const {}
    // Colour used for the text: the font's colour by default.
    void ApplyTextColor(Color c);

    OwnerWindow* owner_;
    QWidget* widget_;
    Font font_;

private:
    bool enabled_ = true;
    bool visible_ = true;
    bool tabStop_ = true;
    int cursor_ = crDefault;
    Bytes hint_;
};

// A control over a widget of type W (a QLabel, a QPushButton...): widget() hands it back
// typed. W need only be complete where the constructor and widget() are used.
template <class W>
class ControlOf : public Control {
protected:
    ControlOf(Container& parent, int left, int top, int width, int height)
        : Control(parent, new W, left, top, width, height) {}
    W* widget() const { return static_cast<W*>(widget_); }
};

}  // namespace platform
