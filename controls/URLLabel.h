#pragma once
// A label that colours itself on hover and press and, when Executable, opens its caption
// (a web address) with the desktop's handler.
#include "platform/Controls.h"

// The hand cursor's number in the screen's cursor table.
constexpr int crURLHand = 32761;

class TURLLabel : public platform::Label {
public:
    TURLLabel(platform::Container& parent, int left, int top, int width, int height,
              const platform::Bytes& caption);

    bool Executable() const { return executable_; }
    void SetExecutable(bool on) { executable_ = on; }
    bool HotTrack() const { return hotTrack_; }
    void SetHotTrack(bool on);
    platform::Color HotColor() const { return hotColor_; }
    void SetHotColor(platform::Color c);
    platform::Color PushedColor() const { return pushedColor_; }
    void SetPushedColor(platform::Color c);

protected:
    // Each runs the label's own handling first; none looks at which button it was.
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(int button, int x, int y) override;
    void MouseUp(int button, int x, int y) override;

private:
    void SetTextColor(platform::Color c);

    bool executable_ = false;
    bool hotTrack_ = false;
    // The colour to go back to when the mouse leaves: taken at each entry.
    platform::Color savedColor_ = platform::Color::Black;
    platform::Color hotColor_ = platform::Color::Black;
    platform::Color pushedColor_ = platform::Color::Black;
};
