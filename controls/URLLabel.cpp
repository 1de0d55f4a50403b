#include "controls/URLLabel.h"

#include "platform/Services.h"

using platform::Color;

TURLLabel::TURLLabel(platform::Container& parent, int left, int top, int width, int height,
                     const platform::Bytes& caption)
    : platform::Label(parent, left, top, width, height, caption) {
    // Registered again by every label made; the number then holds the latest picture.
    platform::RegisterCursor(crURLHand, "HANDPOINT");
    hotColor_ = Color::Aqua;
    pushedColor_ = Color::Red;
    hotTrack_ = true;
    SetCursor(crURLHand);
}

void TURLLabel::SetHotTrack(bool on) {
    if (on == hotTrack_) return;
    hotTrack_ = on;
    Repaint();
}

void TURLLabel::SetHotColor(Color c) {
    if (c == hotColor_) return;
    hotColor_ = c;
    Repaint();
}

void TURLLabel::SetPushedColor(Color c) {
    if (c == pushedColor_) return;
    pushedColor_ = c;
    Repaint();
}

void TURLLabel::SetTextColor(Color c) {
    font().SetColor(c);
    Repaint();
}

void TURLLabel::MouseEnter() {
    platform::Label::MouseEnter();
    if (!hotTrack_) return;
    savedColor_ = font().GetColor();
    SetTextColor(hotColor_);
}

void TURLLabel::MouseLeave() {
    platform::Label::MouseLeave();
    if (hotTrack_) SetTextColor(savedColor_);
}

void TURLLabel::MouseDown(int button, int x, int y) {
    platform::Label::MouseDown(button, x, y);
    if (hotTrack_) SetTextColor(pushedColor_);
    // The shell's answer is not looked at: an address nothing can open is simply not opened.
    if (executable_) platform::services().ShellExecute("OPEN", Caption());
}

void TURLLabel::MouseUp(int button, int x, int y) {
    platform::Label::MouseUp(button, x, y);
    if (!hotTrack_) return;
    // Where the mouse is now decides, not where the button went up: the press may have
    // been dragged off the label.
    int cx = 0, cy = 0;
    CursorPos(cx, cy);
    const bool inside = cx >= 0 && cx <= Width() - 1 && cy >= 0 && cy <= Height() - 1;
    SetTextColor(inside ? hotColor_ : savedColor_);
}
