#include "forms/Unit1.h"

using platform::sj;

namespace {
platform::FormDesign design() {
    platform::FormDesign d;
    d.caption = sj("ﾊﾞｰｼﾞｮﾝ情報");
    d.left = 189;
    d.top = 175;
    d.width = 280;
    d.height = 189;
    d.sizeIsClient = true;
    d.border = platform::BorderStyle::Dialog;
    d.fontName = sj("ＭＳ Ｐゴシック");
    d.fontHeightPx = 12;
    d.fontColor = platform::Color::WindowText;
    return d;
}
}  // namespace

TAboutBox::TAboutBox() : platform::Form(design()) {}

void TAboutBox::OKButtonClick() {}
