#pragma once
// A control's or window's font: face, size, style and colour as the windows set them. The
// owner is told of every change, so that it applies the font to its widget.
#include <functional>

#include "platform/Color.h"
#include "platform/Text.h"

namespace platform {

class Font {
public:
    const Bytes& Name() const { return name_; }
    void SetName(const Bytes& faceName);
    int Size() const;  // points, at 96 pixels to the inch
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
    void changed();
    std::function<void()> onChange_;
    Bytes name_;
    int heightPx_ = 12;
    bool bold_ = false;
    bool italic_ = false;
    Color color_ = Color::WindowText;
};

}  // namespace platform
