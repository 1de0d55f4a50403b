#include "platform/Toggles.h"

#include <QCheckBox>
#include <QRadioButton>

#include "platform/Errors.h"
#include "platform/QtText.h"

namespace platform {

Toggle::Toggle(QAbstractButton* button, const Bytes& caption) : button_(button) {
    // `clicked` comes only from the user's hand (mouse, Space, mnemonic, an arrow key moving
    // the choice within a group), never from SetChecked.
    QObject::connect(button_, &QAbstractButton::clicked, button_, [this] {
        if (OnClick) Guarded(OnClick);
    });
    SetCaption(caption);
}

void Toggle::SetCaption(const Bytes& caption) {
    caption_ = caption;
    button_->setText(ToQ(caption));
    // As wide as the box and its caption: only they take a click, as on the desktop this
    // program comes from, so the control ends where they do.
    button_->resize(button_->sizeHint().width(), button_->height());
}

bool Toggle::Checked() const { return button_->isChecked(); }

void Toggle::SetChecked(bool on) { button_->setChecked(on); }

CheckBox::CheckBox(Container& parent, int left, int top, int width, int height, const Bytes& caption)
    : ControlOf(parent, left, top, width, height), Toggle(widget(), caption) {}

RadioButton::RadioButton(Container& parent, int left, int top, int width, int height, const Bytes& caption)
    : ControlOf(parent, left, top, width, height), Toggle(widget(), caption) {}

}  // namespace platform
