#pragma once
// Controls the user turns on and off: the check box, and the radio button, one of a group
// (the radio buttons placed on one container) on at a time.
#include <functional>

#include "platform/Control.h"

class QAbstractButton;
class QCheckBox;
class QRadioButton;

namespace platform {

// What the two share: a caption with an "&" mnemonic, the state, and the handler that runs
// when the user changes it (a click, Space, the mnemonic, an arrow key within a group). The
// control is as wide as its box and caption; the width it is made with is not kept.
class Toggle {
public:
    const Bytes& Caption() const { return caption_; }
    void SetCaption(const Bytes& caption);
    bool Checked() const;
    // Changes the state without running OnClick: the program setting it is not the user.
    void SetChecked(bool on);
    std::function<void()> OnClick;

protected:
    explicit Toggle(QAbstractButton* button, const Bytes& caption);

private:
    QAbstractButton* button_;
    Bytes caption_;
};

class CheckBox : public ControlOf<QCheckBox>, public Toggle {
public:
    CheckBox(Container& parent, int left, int top, int width, int height, const Bytes& caption);
};

class RadioButton : public ControlOf<QRadioButton>, public Toggle {
public:
    RadioButton(Container& parent, int left, int top, int width, int height, const Bytes& caption);
};

}  // namespace platform
