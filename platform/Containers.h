#pragma once
// Frames and pictures: the panel and the group box (which hold controls of their own), the
// bevel and the image.
#include "platform/Control.h"

class QFrame;
class QGroupBox;
class QLabel;

namespace platform {

enum class BevelCut { None, Raised, Lowered };

class Panel : public ControlOf<QFrame>, public Container {
public:
    Panel(Container& parent, int left, int top, int width, int height, BevelCut outer, BevelCut inner);
    QWidget* ClientWidget() const override { return widget_; }
    const Font& ChildFont() const override { return font_; }
    OwnerWindow& Owner() override { return *owner_; }
};

// A frame with a caption over the controls it holds, which names them as a group (a screen
// reader reads the caption with them; radio buttons on it form one group).
class GroupBox : public ControlOf<QGroupBox>, public Container {
public:
    GroupBox(Container& parent, int left, int top, int width, int height, const Bytes& caption);
    QWidget* ClientWidget() const override;
    const Font& ChildFont() const override { return font_; }
    OwnerWindow& Owner() override { return *owner_; }
};

class Bevel : public ControlOf<QFrame> {
public:
    Bevel(Container& parent, int left, int top, int width, int height);
};

class Image : public ControlOf<QLabel> {
public:
    // `resource` names a picture (":/..."); it is stretched to the control's size.
    Image(Container& parent, int left, int top, int width, int height, const char* resource);
};

}  // namespace platform
