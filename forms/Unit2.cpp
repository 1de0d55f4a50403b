#include "forms/Unit2.h"

using platform::sj;

namespace {
platform::FormDesign design() {
    platform::FormDesign d;
    d.caption = sj("☆ お疲れ様でした。");
    d.left = 122;
    d.top = 116;
    d.width = 588;
    d.height = 312;
    d.sizeIsClient = false;
    d.border = platform::BorderStyle::Sizeable;
    d.fontName = sj("ＭＳ Ｐゴシック");
    d.fontHeightPx = 12;
    return d;
}
}  // namespace

TForm2::TForm2() : platform::Form(design()) {}

void TForm2::FormCreate() {}
void TForm2::BtnInsertClick() {}
void TForm2::BtnWriteClick() {}
void TForm2::BitBtn2Click() {}
void TForm2::SaveLog(const platform::Memo&, const char*) {}
