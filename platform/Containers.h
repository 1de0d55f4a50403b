#pragma once
// Frames and pictures: the panel (which holds controls of its own), the bevel and the image.
#include "platform/Control.h"

class QFrame;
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
