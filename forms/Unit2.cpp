#include "forms/Unit2.h"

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

TForm2::TForm2(const forms::QuizRound& round) : platform::Form(design()), round_(round) {
    SetClosesOnEscape();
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
    Label2.SetCaption(questions::DecimalText(round_.CorrectPercent));
    Label3.SetCaption(questions::DecimalText(round_.AnsweredCount));
    Label4.SetCaption(platform::services().ShortDate());
    // The window comes up as a round ends, often on the key that answered its last question:
    // that key, held or pressed again at once, answers nothing here and is no name.
    Edit1.RefuseKeysFor("1234", 1000);
}

void TForm2::BtnInsertClick() {
    // The captions as they stand: the figures of the last showing.
    const platform::Bytes& title = round_.Title;
    Memo2.AppendLine(Edit1.Text() + "  " + Label2.Caption() + "%  " + Label3.Caption() + "  " +
                     Label4.Caption() + " " + title);
}

void TForm2::AppendEntry(const forms::LogEntry& e) {
    using Verdict = forms::LogEntry::Verdict;
    Memo2.AppendLine(e.number + (e.verdict == Verdict::Correct ? " " : ". ") + e.question);
    Memo2.AppendLine("    " + e.choices[0] + "   " + e.choices[1] + "   " + e.choices[2] + "   " +
                     e.choices[3]);
    switch (e.verdict) {
    case Verdict::Correct:
        Memo1.AppendLine(e.number + ". " + sj("  ○  ") + e.correct);
        break;
    case Verdict::Wrong:
        Memo1.AppendLine(e.number + ". " + sj("  ×  ") + e.chosen + " -> " + e.correct);
        break;
    case Verdict::TimeOut:
        Memo1.AppendLine(e.number + ". " + sj("  △   -> ") + e.correct);
        break;
    }
    Memo1.AppendLine("    " + e.hint);
    Memo2.AppendLine(" ");
}

void TForm2::BtnWriteClick() { SaveLog(Memo1, "kotae.txt"); }

void TForm2::BitBtn2Click() { SaveLog(Memo2, "mondai.txt"); }

void TForm2::SaveLog(const platform::Memo& log, const char* defaultName) {
    SaveDialog1.FileName = defaultName;
    if (!SaveDialog1.Execute()) return;
    // Byte for byte as the log holds it; a failed write leaves any old file in place.
    questions::SaveBytesToFile(SaveDialog1.FileName, log.Text());
}
