#pragma once
// The controls the windows are built from: small classes over Qt's standard widgets.
// Texts go in and come out as CP932 bytes; a control returns exactly the bytes it was
// given until the user edits it. Positions and sizes are absolute, in pixels.
#include <functional>
#include <memory>
#include <vector>

#include "platform/Text.h"
#include "questions/FilePath.h"

class QWidget;
class QAction;
class QMenu;
class QMenuBar;
class QTimer;

namespace platform {

class Control;
class Form;

enum class Color { Black, Navy, Red, Green, Teal, Purple, Blue, Aqua, BtnFace, WindowText, Window };

// Screen cursor numbers.
constexpr int crDefault = 0;
constexpr int crHandPoint = -21;

// Registers a cursor under a number, from a picture in the program's resources
// (":/cursors/NAME.png"), replacing what the number held. Unknown names give the hand.
void RegisterCursor(int number, const Bytes& resourceName);

class Font {
public:
    const Bytes& Name() const { return name_; }
    void SetName(const Bytes& faceName);
    int Size() const;                 // points, at 96 pixels to the inch
    void SetSize(int points);
    int Height() const { return heightPx_; }  // character height in pixels
    void SetHeight(int pixels);
    bool Bold() const { return bold_; }
    void SetBold(bool on);
    bool Italic() const { return italic_; }
    void SetItalic(bool on);
    Color GetColor() const { return color_; }
    void SetColor(Color c);

    // Copies face, size, style and colour (the owner stays).
    void Assign(const Font& other);
    // Height in pixels, style and colour at once: the control applies one change instead of
    // four (a text box lays its text out again for each).
    void SetStyle(int heightPx, bool bold, bool italic, Color c);

private:
    friend class Control;
    friend class Form;
    void changed();
    std::function<void()> onChange_;
    Bytes name_;
    int heightPx_ = 12;
    bool bold_ = false;
    bool italic_ = false;
    Color color_ = Color::WindowText;
};

// Something controls can be placed on: a form's client area or a panel.
class Container {
public:
    virtual ~Container() = default;
    virtual QWidget* ClientWidget() const = 0;
    virtual const Font& ChildFont() const = 0;
    virtual Form* OwnerForm() = 0;
};

enum class Alignment { Left, Right, Center };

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

    Form* OwnerForm() const { return form_; }
    QWidget* Widget() const { return widget_; }

protected:
    Control(Container& parent, QWidget* widget, int left, int top, int width, int height);
    virtual void ApplyFont();
    // Brings a geometry that is worked out lazily up to date (see Label).
    virtual void SettleGeometry() const {}
    // Colour used for the text: the font's colour by default.
    void ApplyTextColor(Color c);

    Form* form_;
    QWidget* widget_;
    Font font_;

private:
    bool enabled_ = true;
    bool visible_ = true;
    bool tabStop_ = true;
    int cursor_ = crDefault;
    Bytes hint_;
};

class Label : public Control {
public:
    Label(Container& parent, int left, int top, int width, int height, const Bytes& caption,
          Alignment align = Alignment::Left);
    ~Label() override;
    const Bytes& Caption() const { return caption_; }
    void SetCaption(const Bytes& caption);
    // On by default: "&" in the caption marks the next character as the label's mnemonic and
    // is not drawn ("&&" draws one "&"), as on buttons. Off: every "&" is drawn as it stands.
    void SetShowAccelChar(bool on);
    void SetWordWrap(bool on);
    void SetTransparent(bool on);
    // On by default: the label fits its text whenever the caption or font changes; a
    // right-aligned label keeps its right edge, so figures grow to the left.
    void SetAutoSize(bool on);

    std::function<void()> OnClick;

protected:
    // Mouse events, overridable by derived labels. `button` is 1 left, 2 right, 3 middle;
    // (x, y) in the label's client coordinates. A left button going up over the label clicks
    // it, unless that button went down as the second press of a double-click.
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    virtual void MouseDown(int button, int x, int y);
    virtual void MouseUp(int button, int x, int y);

public:

    // Where the mouse is now, in the label's client coordinates.
    virtual void CursorPos(int& x, int& y) const;
    void Repaint();

private:
    class Filter;
    void ApplyFont() override;
    void SettleGeometry() const override;
    // Fitting measures the text, which loads the font: while the window is hidden it waits
    // until the label is shown or its geometry is asked for, so that a window built caption
    // by caption and font by font measures each label once, in its final font.
    void FitText();
    void FitNow();
    void Click();  // runs OnClick through the handler guard
    void ShowCaption();
    std::unique_ptr<Filter> filter_;
    bool showAccelChar_ = true;
    bool clickArmed_ = false;  // the left button went down here as a single click
    bool fitPending_ = false;
    Bytes caption_;
    Alignment align_;
    int designWidth_, designHeight_;
    bool autoSize_ = true;
    bool wordWrap_ = false;
};

class Button : public Control {
public:
    Button(Container& parent, int left, int top, int width, int height, const Bytes& caption);
    ~Button() override;
    const Bytes& Caption() const { return caption_; }
    void SetCaption(const Bytes& caption);
    void SetDefault(bool on);  // Enter in the window presses it

    // Runs when the button is pressed: a click, Space, or Return/Enter while it has the
    // focus, or its mnemonic.
    std::function<void()> OnClick;

protected:
    virtual void Pressed();

private:
    class KeyFilter;
    std::unique_ptr<KeyFilter> keys_;
    Bytes caption_;
};

enum class BitBtnKind { Custom, Close };

class BitBtn : public Button {
public:
    // `glyph` names a picture in the program's resources (":/glyphs/NAME.png"); empty: none.
    BitBtn(Container& parent, int left, int top, int width, int height, const Bytes& caption,
           BitBtnKind kind = BitBtnKind::Custom, const char* glyph = nullptr);
    BitBtnKind Kind() const { return kind_; }

protected:
    void Pressed() override;  // the close kind closes its window instead of OnClick

private:
    BitBtnKind kind_;
};

class SpeedButton : public Button {
public:
    SpeedButton(Container& parent, int left, int top, int width, int height);
};

class Edit : public Control {
public:
    Edit(Container& parent, int left, int top, int width, int height, const Bytes& text);
    // The bytes last set, as long as the field still shows them; otherwise the text on show,
    // as CP932. The field holds one line: a line break that reaches it becomes a blank.
    Bytes Text() const;
    void SetText(const Bytes& text);
    // Runs after each change of the text that the program did not make: typing, pasting,
    // an assistive tool.
    std::function<void()> OnChange;

private:
    Bytes text_;
    std::u16string shown_;  // what the field showed right after text_ was set
    bool updating_ = false;
};

class Memo : public Control {
public:
    Memo(Container& parent, int left, int top, int width, int height);
    // Whole text: lines separated by CR LF. The bytes last set or appended, as long as the
    // field still shows them; otherwise the text on show, as CP932.
    Bytes Text() const;
    void SetText(const Bytes& text);
    void Clear() { SetText(Bytes()); }
    // Appends a line: S + CR LF when the text is empty or ends with CR LF, otherwise
    // CR LF + S (the text then does not end with CR LF).
    void AppendLine(const Bytes& line);

    void SetWordWrap(bool on);
    void SetScrollBars(bool vertical);
    void SetBorder(bool on);
    void SetBackground(Color c);
    void SetReadOnly(bool on);
    // Tab moves the focus out (rather than typing a tab).
    void SetTabLeaves(bool on);

    // Runs after each change of the text that the program did not make.
    std::function<void()> OnChange;

private:
    void SyncFromUser() const;
    Bytes text_;                    // the program's text: set and appended
    mutable Bytes userText_;        // the text on show as CP932, when it differs from text_
    mutable bool edited_ = false;   // the text on show is not the program's
    mutable bool touched_ = false;  // changed by someone else since edited_ was worked out
    bool updating_ = false;
};

class ComboBox : public Control {
public:
    ComboBox(Container& parent, int left, int top, int width, int height);
    ~ComboBox() override;
    void AddItem(const Bytes& item);
    const std::vector<Bytes>& Items() const { return items_; }
    // As Edit's: the bytes last set while the box still shows them, else the text on show.
    Bytes Text() const;
    // Sets the text without running OnChange; the item equal to it, if any, becomes the
    // list's current item.
    void SetText(const Bytes& text);
    // Runs after each change of the text by the user: a keystroke that changes the typed
    // text, an item chosen from the list (or stepped to with the keys or the wheel while the
    // box has the focus) that differs from the text, a change by an assistive tool. Entering
    // and leaving the box, Enter and Escape change nothing.
    std::function<void()> OnChange;

private:
    class WheelGuard;
    std::unique_ptr<WheelGuard> wheelGuard_;
    std::vector<Bytes> items_;
    Bytes text_;
    std::u16string shown_;  // what the box showed right after text_ was set
    std::u16string seen_;   // the text as OnChange last saw it, or as the program set it
    bool updating_ = false;
};

enum class BevelCut { None, Raised, Lowered };

class Panel : public Control, public Container {
public:
    Panel(Container& parent, int left, int top, int width, int height, BevelCut outer,
          BevelCut inner);
    QWidget* ClientWidget() const override { return widget_; }
    const Font& ChildFont() const override { return font_; }
    Form* OwnerForm() override { return form_; }
};

class Bevel : public Control {
public:
    Bevel(Container& parent, int left, int top, int width, int height);
};

class Image : public Control {
public:
    // `resource` names a picture (":/..."); it is stretched to the control's size.
    Image(Container& parent, int left, int top, int width, int height, const char* resource);
};

class MainMenu;

class MenuItem {
public:
    // A top-level item with a drop-down of sub-items.
    MenuItem(MainMenu& menu, const Bytes& caption);
    // A top-level item with no sub-items: clicking it does nothing but run OnClick.
    struct Plain {};
    MenuItem(MainMenu& menu, const Bytes& caption, Plain);
    // A sub-item; the caption "-" makes a separator.
    MenuItem(MenuItem& parent, const Bytes& caption);
    ~MenuItem();
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    const Bytes& Caption() const { return caption_; }
    void SetCaption(const Bytes& caption);
    bool Checked() const { return checked_; }
    void SetChecked(bool on);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);

    std::function<void()> OnClick;
    void Click();  // as the user choosing it

    QAction* Action() const { return action_; }

private:
    Bytes caption_;
    bool checked_ = false;
    bool enabled_ = true;
    QAction* action_ = nullptr;
    QMenu* menu_ = nullptr;
};

class MainMenu {
public:
    explicit MainMenu(Form& form);
    QMenuBar* Bar() const { return bar_; }
    Form& OwnerForm() const { return form_; }

private:
    Form& form_;
    QMenuBar* bar_;
};

class Timer {
public:
    explicit Timer(Form& owner, int intervalMs = 1000);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    bool Enabled() const { return enabled_; }
    // Enabling a disabled timer starts a fresh interval; enabling an enabled one changes
    // nothing; disabling stops the ticks.
    void SetEnabled(bool on);
    int Interval() const { return interval_; }
    std::function<void()> OnTimer;
    QTimer* Object() const { return timer_; }

private:
    void Tick();
    QTimer* timer_;
    bool enabled_ = false;
    int interval_;
};

class FileDialog {
public:
    Bytes Filter;
    Bytes DefaultExt;
    // The file system's name, never text (questions/FilePath.h).
    questions::FilePath FileName;
    Bytes Title;
    // Runs the dialog; on confirmation FileName holds the chosen path.
    bool Execute();

protected:
    FileDialog(Form& owner, bool save) : owner_(owner), save_(save) {}

private:
    Form& owner_;
    bool save_;
};

class OpenDialog : public FileDialog {
public:
    explicit OpenDialog(Form& owner) : FileDialog(owner, false) {}
};

class SaveDialog : public FileDialog {
public:
    explicit SaveDialog(Form& owner) : FileDialog(owner, true) {}
};

}  // namespace platform
