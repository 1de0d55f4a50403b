#pragma once
// A top-level window. Controls are members of the derived window class and are placed on
// its client area. Show() on a hidden window makes it visible, runs OnShow and brings it to
// the front; on a visible window it only brings it to the front. Closing any window but the
// main window (the first one created) hides it; closing the main window ends the event loop.
#include <functional>
#include <vector>

#include "platform/Control.h"
// For the windows' code, which builds on the controls.
#include "platform/Controls.h"

namespace platform {

enum class BorderStyle {
    Single,    // fixed size; system menu and minimise box
    Dialog,    // fixed size; close box only
    Sizeable,  // ordinary resizable frame
};

struct FormDesign {
    Bytes caption;
    int left = 0, top = 0;
    int width = 0, height = 0;
    bool sizeIsClient = true;  // false: width/height are the outer size of the frame
    BorderStyle border = BorderStyle::Sizeable;
    Bytes fontName;  // default font of the window's controls
    int fontHeightPx = 12;
    Color fontColor = Color::WindowText;
};

class Form : public Container, public OwnerWindow {
public:
    explicit Form(const FormDesign& design);
    ~Form() override;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // The main window: the first one created, until it goes.
    static Form* Main();
    static void ResetMain();  // tests: before a new window set is made

    const Bytes& Caption() const { return caption_; }
    void SetCaption(const Bytes& caption);

    void Show();
    void Hide();
    // As the user closing the window: asks OnCloseQuery, then runs OnClose and hides it (or,
    // for the main window, ends the event loop).
    void Close();
    bool Visible() const;
    bool Enabled() const;

    Font& font() { return font_; }
    QWidget* ClientWidget() const override;
    const Font& ChildFont() const override { return font_; }
    OwnerWindow& Owner() override { return *this; }
    QWidget* Window() const;

    // Keyboard focus moves through these with Tab, in this order.
    void SetTabOrder(const std::vector<Control*>& order);
    // The control that has the focus within this window, if any.
    Control* ActiveControl() const;
    void SetWindowIcon(const char* resource);
    // Escape closes the window, as the user closing it does (for windows that only show
    // something: the history, the version window).
    void SetClosesOnEscape();
    // A plain key (a digit or a letter, no modifier) that runs `action` while the window is
    // active, through the handler guard.
    void AddPlainKey(char key, std::function<void()> action);
    // While the window is shown, the program's other windows take no input (a dialog that
    // works on what they hold). Call before Show.
    void SetModal();

    std::function<void()> OnShow;   // hidden -> visible
    std::function<void()> OnClose;  // the user closes it
    // Asked first whenever the window is to close (its close box, Alt+F4, Close()): false
    // keeps it open. An error raised in it is reported and keeps the window open too.
    std::function<bool()> OnCloseQuery;

private:
    class Frame;
    friend class Frame;
    // What the controls ask of their window (Control.h).
    bool TakesFocus() const override { return Visible() && Enabled(); }
    void CloseWindow() override { Close(); }
    QObject* TimerParent() const override;
    // The menu bar sits above the client area; the client area keeps its size.
    void AttachMenuBar(QMenuBar* bar) override;

    void closedByUser();
    Frame* window_;
    QWidget* client_;
    Bytes caption_;
    Font font_;
    FormDesign design_;
    std::vector<Control*> tabOrder_;
};

}  // namespace platform
