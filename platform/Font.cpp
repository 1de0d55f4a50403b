#include "platform/Font.h"

namespace platform {

// Applying a font lays the control's text out again; the windows set the same style over and
// over (the editor on every record it shows), so only a real change is passed on.
void Font::changed() {
    if (onChange_) onChange_();
}
void Font::SetName(const Bytes& faceName) {
    if (faceName == name_) return;
    name_ = faceName;
    changed();
}
int Font::Size() const {
    // Points at 96 pixels to the inch, rounded as the Windows MulDiv does.
    return (heightPx_ * 72 + 48) / 96;
}
void Font::SetSize(int points) {
    const long long px = (static_cast<long long>(points) * 96 + (points >= 0 ? 36 : -36)) / 72;
    SetHeight(static_cast<int>(px < 0 ? -px : px));
}
void Font::SetHeight(int pixels) {
    const int height = pixels < 0 ? -pixels : pixels;
    if (height == heightPx_) return;
    heightPx_ = height;
    changed();
}
void Font::SetBold(bool on) {
    if (on == bold_) return;
    bold_ = on;
    changed();
}
void Font::SetItalic(bool on) {
    if (on == italic_) return;
    italic_ = on;
    changed();
}
void Font::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    changed();
}
void Font::Assign(const Font& other) {
    name_ = other.name_;
    heightPx_ = other.heightPx_;
    bold_ = other.bold_;
    italic_ = other.italic_;
    color_ = other.color_;
    changed();
}

void Font::SetStyle(int heightPx, bool bold, bool italic, Color c) {
    heightPx_ = heightPx < 0 ? -heightPx : heightPx;
    bold_ = bold;
    italic_ = italic;
    color_ = c;
    changed();
}

}  // namespace platform
