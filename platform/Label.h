#pragma once
// Static text on a window: a caption that fits itself, with "&" mnemonics drawn as on
// buttons, and mouse events for labels that act as links.
#include <functional>
#include <memory>

#include "platform/Control.h"

class QLabel;

namespace platform {

enum class Alignment { Left, Right, Center };

class Label : public ControlOf<QLabel> {
public:
    Label(Container& parent, int left, int top, int width, int height, const Bytes& caption,
          Alignment align = Alignment::Left);
    ~Label() override;
    const Bytes& Caption() const { return caption_; }
    void SetCaption(const Bytes& caption);
    // On by default: "&" in the caption marks the next character as the label's mnemonic and
    // is not drawn ("&&" draws one "&"), as on buttons. Off: every "&" is drawn as it stands.
    void SetShowAccelChar(bool on);
    void SetWordWrap(bool on);
    void SetTransparent(bool on);
    // On by default: the label fits its text whenever the caption or font changes; a
    // right-aligned label keeps its right edge, so figures grow to the left.
    void SetAutoSize(bool on);

    std::function<void()> OnClick;

protected:
    // Mouse events, overridable by derived labels. `button` is 1 left, 2 right, 3 middle;
    // (x, y) in the label's client coordinates. A left button going up over the label clicks
    // it, unless that button went down as the second press of a double-click.
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    virtual void MouseDown(int button, int x, int y);
    virtual void MouseUp(int button, int x, int y);

public:
    // Where the mouse is now, in the label's client coordinates.
    virtual void CursorPos(int& x, int& y) const;
    void Repaint();

private:
    class Filter;
    void ApplyFont() override;
    void SettleGeometry() const override { FitIfDue(); }
    // Fitting the label to its text whenever the caption or font changes.
    void FitText();
    // Deferred fit, a start-up saving: fitting measures the text, which loads the font (a
    // millisecond or more for each face and style). While the window is hidden a change only
    // marks the fit as due; it is done when the label is shown or its geometry is asked for,
    // so a window built caption by caption and font by font measures each label once, in
    // its final font. The geometry a caller sees is always the fitted one, which is why the
    // fit may run from the const geometry accessors.
    void FitIfDue() const;
    void FitNow() const;
    void Click();  // runs OnClick through the handler guard
    void ShowCaption();
    std::unique_ptr<Filter> filter_;
    bool showAccelChar_ = true;
    bool clickArmed_ = false;  // the left button went down here as a single click
    mutable bool fitPending_ = false;
    Bytes caption_;
    Alignment align_;
    int designWidth_, designHeight_;
    bool autoSize_ = true;
    bool wordWrap_ = false;
};

}  // namespace platform
