#include "controls/URLLabel.h"

TURLLabel::TURLLabel(platform::Container& parent, int left, int top, int width, int height,
                     const platform::Bytes& caption)
    : platform::Label(parent, left, top, width, height, caption) {}

void TURLLabel::SetHotTrack(bool on) { FHotTrack = on; }
void TURLLabel::SetHotColor(platform::Color c) { FHotColor = c; }
void TURLLabel::SetPushedColor(platform::Color c) { FPushedColor = c; }
void TURLLabel::MouseEnter() {}
void TURLLabel::MouseLeave() {}
void TURLLabel::MouseDown(int, int, int) {}
void TURLLabel::MouseUp(int, int, int) {}
