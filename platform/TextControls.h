#pragma once
// Text the user types: the one-line field (Edit) and the multi-line box (Memo).
#include <functional>
#include <string>

#include "platform/Control.h"

class QLineEdit;
class QPlainTextEdit;

namespace platform {

class Edit : public ControlOf<QLineEdit> {
public:
    Edit(Container& parent, int left, int top, int width, int height, const Bytes& text);
    // The bytes last set, as long as the field still shows them; otherwise the text on show,
    // as CP932. The field holds one line: a line break that reaches it becomes a blank.
    Bytes Text() const;
    void SetText(const Bytes& text);
    // Runs after each change of the text that the program did not make: typing, pasting,
    // an assistive tool.
    std::function<void()> OnChange;
    // From now on, for `milliseconds`, a key press of one of the characters of `keys` (on the
    // main keys or the keypad) types nothing: keys meant for another window, pressed as this
    // one came up, are not typed into it.
    void RefuseKeysFor(const std::string& keys, int milliseconds);

private:
    class KeyGate;
    KeyGate* gate_ = nullptr;  // the field's child, made when first needed
    Bytes text_;
    std::u16string shown_;  // what the field showed right after text_ was set
    bool updating_ = false;
};

class Memo : public ControlOf<QPlainTextEdit> {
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

}  // namespace platform
