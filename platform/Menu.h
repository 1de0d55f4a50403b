#pragma once
// The window's main menu: a bar of top-level items, each with a drop-down of sub-items or
// acting on its own.
#include <functional>

#include "platform/Control.h"

class QAction;
class QMenu;
class QMenuBar;

namespace platform {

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
    // A sub-item that opens a menu of its own sub-items, which show their hints as tooltips.
    struct Submenu {};
    MenuItem(MenuItem& parent, const Bytes& caption, Submenu);
    ~MenuItem();
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    const Bytes& Caption() const { return caption_; }
    void SetCaption(const Bytes& caption);
    bool Checked() const { return checked_; }
    void SetChecked(bool on);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool Visible() const;
    void SetVisible(bool on);
    const Bytes& Hint() const { return hint_; }
    void SetHint(const Bytes& hint);  // the tooltip
    // A caption and tooltip that name a file as the file system holds its name (characters
    // Shift-JIS lacks included, a byte that is no character as "?"), the caption after
    // `prefix`, with every "&" of the name doubled. Caption() and Hint() give them in Shift-JIS.
    void SetFileCaption(const Bytes& prefix, const std::string& name, const std::string& path);

    std::function<void()> OnClick;
    void Click();  // as the user choosing it

    QAction* Action() const { return action_; }

private:
    Bytes caption_;
    Bytes hint_;
    bool checked_ = false;
    bool enabled_ = true;
    QAction* action_ = nullptr;
    QMenu* menu_ = nullptr;
};

class MainMenu {
public:
    // The bar goes above the window's client area.
    explicit MainMenu(OwnerWindow& window);
    QMenuBar* Bar() const { return bar_; }

private:
    QMenuBar* bar_;
};

}  // namespace platform
