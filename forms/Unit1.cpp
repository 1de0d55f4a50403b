/*
 * Builds the window once, in the constructor, by styling the controls the class declares and
 * filling the two captions it leaves empty; afterwards only OK runs code here, handing control
 * back through the stored callback.
 */
#include "forms/Unit1.h"

using platform::Color;
using platform::sj;

namespace {
platform::FormDesign design() {
    platform::FormDesign d;
    d.caption = sj("ﾊﾞｰｼﾞｮﾝ情報");
    d.left = 189;
    d.top = 175;
    d.width = 280;
    d.height = 189;
    // The controls must fit in 280 by 189: the panel ends at 6 + 268 = 274 across, the OK button
    // at 155 + 24 = 179 down.
    d.sizeIsClient = true;
    d.border = platform::BorderStyle::Dialog;
    d.fontName = sj("ＭＳ Ｐゴシック");
    d.fontHeightPx = 12;
    d.fontColor = Color::WindowText;
    return d;
}

void setFont(platform::Control& c, int heightPx, bool bold, Color color) {
    // Italic is passed back as it stands, so only height, weight and colour change.
    c.font().SetStyle(heightPx, bold, c.font().Italic(), color);
}
}  // namespace

TAboutBox::TAboutBox(std::function<void()> showMain)
    : platform::Form(design()), showMain_(std::move(showMain)) {
    SetClosesOnEscape();
    setFont(ProductName, 19, true, Color::Navy);
    setFont(Version, 16, true, Color::Purple);
    setFont(Copyright, 13, false, Color::WindowText);
    Copyright.SetCaption(sj("(C) KipKip TEST project 2026"));
    setFont(Comments, 13, false, Color::WindowText);
    Comments.SetWordWrap(true);
    setFont(URLLabel1, 13, false, Color::Green);
    URLLabel1.SetCaption(sj("https://kiptest.example.org/"));
    URLLabel1.SetExecutable(true);

    OKButton.SetDefault(true);
    OKButton.OnClick = [this] { OKButtonClick(); };
}

void TAboutBox::OKButtonClick() {
    // Hidden first, so this window is gone before the main one comes forward.
    Hide();
    showMain_();
}
