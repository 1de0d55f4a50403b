#pragma once
// A label that colours itself on hover and press and, when Executable, opens its caption
// (a web address) with the desktop's handler.
#include "platform/Controls.h"

constexpr int crURLHand = 32761;

class TURLLabel : public platform::Label {
public:
    TURLLabel(platform::Container& parent, int left, int top, int width, int height,
              const platform::Bytes& caption);

    bool Executable() const { return FExecutable; }
    void SetExecutable(bool on) { FExecutable = on; }
    bool HotTrack() const { return FHotTrack; }
    void SetHotTrack(bool on);
    platform::Color HotColor() const { return FHotColor; }
    void SetHotColor(platform::Color c);
    platform::Color PushedColor() const { return FPushedColor; }
    void SetPushedColor(platform::Color c);

    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(int button, int x, int y) override;
    void MouseUp(int button, int x, int y) override;

private:
    bool FExecutable = false;
    bool FHotTrack = false;
    platform::Color FSavedColor = platform::Color::Black;
    platform::Color FHotColor = platform::Color::Black;
    platform::Color FPushedColor = platform::Color::Black;
};
