#include "controls/URLLabel.h"

#include "platform/Services.h"

using platform::Color;

TURLLabel::TURLLabel(platform::Container& parent, int left, int top, int width, int height,
                     const platform::Bytes& caption)
    : platform::Label(parent, left, top, width, height, caption) {
    // Registered again by every label made; the number then holds the latest picture.
    platform::RegisterCursor(crURLHand, "HANDPOINT");
    FHotColor = Color::Aqua;
    FPushedColor = Color::Red;
    FHotTrack = true;
    SetCursor(crURLHand);
}

void TURLLabel::SetHotTrack(bool on) {
    if (on == FHotTrack) return;
    FHotTrack = on;
    Repaint();
}

void TURLLabel::SetHotColor(Color c) {
    if (c == FHotColor) return;
    FHotColor = c;
    Repaint();
}

void TURLLabel::SetPushedColor(Color c) {
    if (c == FPushedColor) return;
    FPushedColor = c;
    Repaint();
}

void TURLLabel::SetTextColor(Color c) {
    font().SetColor(c);
    Repaint();
}

void TURLLabel::MouseEnter() {
    platform::Label::MouseEnter();
    if (!FHotTrack) return;
    FSavedColor = font().GetColor();
    SetTextColor(FHotColor);
}

void TURLLabel::MouseLeave() {
    platform::Label::MouseLeave();
    if (FHotTrack) SetTextColor(FSavedColor);
}

void TURLLabel::MouseDown(int button, int x, int y) {
    platform::Label::MouseDown(button, x, y);
    if (FHotTrack) SetTextColor(FPushedColor);
    // The shell's answer is not looked at: an address nothing can open is simply not opened.
    if (FExecutable) platform::services().ShellExecute("OPEN", Caption());
}

void TURLLabel::MouseUp(int button, int x, int y) {
    platform::Label::MouseUp(button, x, y);
    if (!FHotTrack) return;
    // Where the mouse is now decides, not where the button went up: the press may have
    // been dragged off the label.
    int cx = 0, cy = 0;
    CursorPos(cx, cy);
    const bool inside = cx >= 0 && cx <= Width() - 1 && cy >= 0 && cy <= Height() - 1;
    SetTextColor(inside ? FHotColor : FSavedColor);
}
