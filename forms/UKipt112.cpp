#include "forms/UKipt112.h"

using platform::sj;

namespace {
platform::FormDesign design() {
    platform::FormDesign d;
    d.caption = sj("楓舎フリーウェア");
    d.left = 92;
    d.top = 101;
    d.width = 502;
    d.height = 312;
    d.sizeIsClient = true;
    d.border = platform::BorderStyle::Single;
    d.fontName = sj("ＭＳ Ｐゴシック");
    d.fontHeightPx = 12;
    d.fontColor = platform::Color::Navy;
    return d;
}
}  // namespace

Tkiptestmain::Tkiptestmain() : platform::Form(design()) {}
Tkiptestmain::~Tkiptestmain() { FormClose(); }

void Tkiptestmain::BitBtn1Click() {}
void Tkiptestmain::FormCreate() {}
void Tkiptestmain::BitBtn3Click() {}
void Tkiptestmain::Btn1Click() {}
void Tkiptestmain::Btn2Click() {}
void Tkiptestmain::Btn3Click() {}
void Tkiptestmain::Btn4Click() {}
void Tkiptestmain::FormClose() { Bank.reset(); }
void Tkiptestmain::Close1Click() {}
void Tkiptestmain::N101Click() {}
void Tkiptestmain::N201Click() {}
void Tkiptestmain::N301Click() {}
void Tkiptestmain::N401Click() {}
void Tkiptestmain::N501Click() {}
void Tkiptestmain::BitBtn4Click() {}
void Tkiptestmain::Timer1Timer() {}
void Tkiptestmain::About1Click() {}
void Tkiptestmain::Help1Click() {}
void Tkiptestmain::All1Click() {}
void Tkiptestmain::N1Click() {}
void Tkiptestmain::N2Click() {}
void Tkiptestmain::N3Click() {}
void Tkiptestmain::Label8Click() {}
void Tkiptestmain::gotokirokuClick() {}
void Tkiptestmain::zenkirokuClick() {}
void Tkiptestmain::ShowQuestion() {}
void Tkiptestmain::MarkCorrect() {}
void Tkiptestmain::MarkWrong() {}
void Tkiptestmain::NextQuestion() {}
void Tkiptestmain::LockAnswers() {}
void Tkiptestmain::AnswerClick(platform::Button&) {}
void Tkiptestmain::AppendEntry(int) {}
void Tkiptestmain::SetQuestionsPerRound(int32_t, int32_t) {}
