#pragma once
// Push buttons: the plain button, the button with a picture (which may close its window) and
// the speed button, which never takes the focus.
#include <functional>
#include <memory>

#include "platform/Control.h"

class QPushButton;

namespace platform {

class Button : public ControlOf<QPushButton> {
public:
    Button(Container& parent, int left, int top, int width, int height, const Bytes& caption);
    ~Button() override;
    const Bytes& Caption() const { return caption_; }
    void SetCaption(const Bytes& caption);
    void SetDefault(bool on);  // Enter in the window presses it
    // `key` ('1', 'A', ...), on the main keyboard or the keypad, presses the button wherever
    // the focus is in its window, as a click does (nothing while the button is disabled),
    // except in a text field, which takes the character typed as ever.
    void AddPlainKey(char key);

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

}  // namespace platform
