#include "forms/Unit2.h"

#include "forms/UKipt112.h"
#include "platform/Services.h"
#include "questions/LineList.h"
#include "questions/SafeFile.h"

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

void figureFont(platform::Label& label) {
    label.font().SetHeight(13);
    label.font().SetBold(true);
    label.font().SetColor(platform::Color::Navy);
}

void logStyle(platform::Memo& log) {
    log.SetScrollBars(true);
    log.SetWordWrap(true);
    log.SetBorder(true);
}
}  // namespace

TForm2::TForm2() : platform::Form(design()) {
    figureFont(Label2);
    figureFont(Label3);
    figureFont(Label4);
    logStyle(Memo1);
    logStyle(Memo2);
    SetTabOrder({&Edit1, &BtnInsert, &BtnWrite, &BitBtn1, &Memo1, &Memo2, &BitBtn2});

    SaveDialog1.DefaultExt = sj("txt");
    SaveDialog1.Filter = sj("*.txt|*.txt|*.*|*.*");

    // The same handler serves the creation and every showing.
    OnShow = [this] { FormCreate(); };
    BtnInsert.OnClick = [this] { BtnInsertClick(); };
    BtnWrite.OnClick = [this] { BtnWriteClick(); };
    BitBtn2.OnClick = [this] { BitBtn2Click(); };
}

void TForm2::FormCreate() {
    if (kiptestmain) {
        Label2.SetCaption(questions::DecimalText(kiptestmain->GetCorrectPercent()));
        Label3.SetCaption(questions::DecimalText(kiptestmain->GetAnsweredCount()));
    }
    Label4.SetCaption(platform::services().ShortDate());
}

void TForm2::BtnInsertClick() {
    // The captions as they stand: the figures of the last showing.
    const platform::Bytes title = kiptestmain ? kiptestmain->K.Caption() : platform::Bytes();
    Memo2.AppendLine(Edit1.Text() + "  " + Label2.Caption() + "%  " + Label3.Caption() + "  " +
                     Label4.Caption() + " " + title);
}

void TForm2::BtnWriteClick() { SaveLog(Memo1, "kotae.txt"); }

void TForm2::BitBtn2Click() { SaveLog(Memo2, "mondai.txt"); }

void TForm2::SaveLog(const platform::Memo& log, const char* defaultName) {
    SaveDialog1.FileName = defaultName;
    if (!SaveDialog1.Execute()) return;
    // Byte for byte as the log holds it; a failed write leaves any old file in place.
    questions::SaveBytesToFile(SaveDialog1.FileName, log.Text());
}
