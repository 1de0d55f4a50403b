#include "forms/Kipedit.h"

using platform::sj;

namespace {
platform::FormDesign design() {
    platform::FormDesign d;
    d.caption = sj("KipEdit  ");
    d.left = 59;
    d.top = 78;
    d.width = 500;
    d.height = 390;
    d.sizeIsClient = false;
    d.border = platform::BorderStyle::Sizeable;
    d.fontName = sj("ＭＳ Ｐゴシック");
    d.fontHeightPx = 12;
    return d;
}
}  // namespace

TForm1::TForm1() : platform::Form(design()) {}

void TForm1::FormCreate() {}
void TForm1::ShowEdit() {}
void TForm1::FormClose() {}
void TForm1::SpeedButton1Click() {}
void TForm1::BitBtn1Click() {}
void TForm1::BitBtn4Click() {}
void TForm1::BitBtn8Click() {}
void TForm1::BitBtn7Click() {}
void TForm1::BitBtn5Click() {}
void TForm1::BitBtn6Click() {}
void TForm1::BitBtn9Click() {}
void TForm1::BitBtn10Click() {}
void TForm1::BitBtn2Click() {}
void TForm1::BitBtn3Click() {}
void TForm1::ComboBox1Change() {}
void TForm1::ComboBox3Change() {}
void TForm1::ShowRecord() {}
