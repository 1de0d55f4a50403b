#pragma once
// A drop-down list with a text field the user may also type into.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Control.h"

class QComboBox;

namespace platform {

class ComboBox : public ControlOf<QComboBox> {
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

}  // namespace platform
