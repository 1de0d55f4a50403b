#include "forms/UKipt112.h"

#include "forms/FileCommands.h"
#include "forms/History.h"
#include "forms/Kipedit.h"
#include "forms/SheetForm.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "platform/Application.h"
#include "platform/Services.h"
#include "questions/QuestionFile.h"
#include "questions/Random.h"

using platform::sj;
using questions::DecimalText;
using questions::DecimalValue;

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

void setFont(platform::Control& c, int heightPx, bool bold, platform::Color color) {
    c.font().SetStyle(heightPx, bold, c.font().Italic(), color);
}

// Every "/" that is a character of its own ends a line. A lead byte takes the next byte
// with it, so a slash right after one belongs to that character and does not split.
std::vector<std::string> splitQuestion(std::string t) {
    std::vector<std::string> lines;
    size_t i = 0;
    while (i < t.size()) {
        const auto c = static_cast<unsigned char>(t[i]);
        if (c == '/') {
            lines.push_back(t.substr(0, i));
            t.erase(0, i + 1);
            i = 0;
        } else {
            i += questions::isLeadByte(c) ? 2 : 1;
        }
    }
    lines.push_back(t);
    return lines;
}

const std::string kCorrectLabel = "KipKipTEST -->  ";
}  // namespace

Tkiptestmain::Tkiptestmain() : platform::Form(design()) {
    using platform::Color;

    setFont(Memo1, 24, true, Color::Red);
    Memo1.SetBorder(false);
    Memo1.SetBackground(Color::BtnFace);
    Memo1.SetTabStop(false);
    Memo1.SetReadOnly(false);
    Memo1.SetWordWrap(true);
    Memo1.SetScrollBars(false);
    // Two lines, each ending in CR LF: an empty one and the title.
    Memo1.SetText("\r\n" + sj("      きぷきぷＴＥＳＴ ver 1.3") + "\r\n");

    for (platform::Button* b : {&Btn1, &Btn2, &Btn3, &Btn4}) {
        setFont(*b, 15, true, Color::Black);
        b->SetEnabled(false);
        b->SetCursor(platform::crHandPoint);
    }

    for (platform::Label* l : {&Label2, &Label4, &Label6, &Label3}) setFont(*l, 13, true, Color::Navy);
    Label2.SetHint(sj("正解数／回答数"));
    Label4.SetHint(sj("問題出題数"));
    Label4.SetShowAccelChar(false);  // the one label that draws "&" as it stands
    Label6.SetHint(sj("問題数"));
    Label3.SetHint(sj("正解率"));
    setFont(Label8, 16, true, Color::Red);
    Label8.SetHint(sj("クリック タイマー一時停止／再開"));
    setFont(Label5, 16, true, Color::Navy);
    setFont(Label1, 12, false, Color::Teal);
    setFont(Label7, 13, false, Color::Green);

    for (platform::BitBtn* b : {&BitBtn3, &BitBtn4, &BitBtn1, &BitBtn2}) {
        setFont(*b, 13, false, Color::Navy);
        b->SetCursor(platform::crHandPoint);
    }
    BitBtn3.SetHint(sj("次の問題に進みます。"));
    BitBtn4.SetEnabled(false);
    BitBtn1.SetHint(sj("問題ﾌｧｲﾙを読み込みます。"));
    BitBtn1.SetTabStop(false);
    BitBtn2.SetHint(sj("終了します。"));
    BitBtn2.SetTabStop(false);

    Bevel1.SetVisible(false);
    Timer1.SetEnabled(false);

    OpenDialog1.DefaultExt = "kqb";
    OpenDialog1.Filter = sj("問題ﾌｧｲﾙ (*.kqb)|*.kqb|問題ﾌｧｲﾙ (*.dat)|*.dat|CSV (*.csv)|*.csv|すべて|*.*");

    gotokiroku.SetChecked(true);
    OfferMistakes();
    kirokuwonokosu.SetChecked(history_.Recording());
    OfferWeakest();

    SetTabOrder({&Btn1, &Btn2, &Btn3, &Btn4, &BitBtn3, &BitBtn4});
    // The keys 1 to 4 answer with the buttons they number, as Alt with them does.
    Btn1.AddPlainKey('1');
    Btn2.AddPlainKey('2');
    Btn3.AddPlainKey('3');
    Btn4.AddPlainKey('4');

    // BitBtn2 is the close kind: it closes the window itself and has no handler.
    BitBtn1.OnClick = [this] { BitBtn1Click(); };
    BitBtn3.OnClick = [this] { BitBtn3Click(); };
    BitBtn4.OnClick = [this] { BitBtn4Click(); };
    Btn1.OnClick = [this] { Btn1Click(); };
    Btn2.OnClick = [this] { Btn2Click(); };
    Btn3.OnClick = [this] { Btn3Click(); };
    Btn4.OnClick = [this] { Btn4Click(); };
    Label8.OnClick = [this] { Label8Click(); };
    Timer1.OnTimer = [this] { Timer1Timer(); };
    Load.OnClick = [this] { BitBtn1Click(); };
    N2.OnClick = [this] { N2Click(); };
    N3.OnClick = [this] { N3Click(); };
    Close1.OnClick = [this] { Close1Click(); };
    N101.OnClick = [this] { N101Click(); };
    N201.OnClick = [this] { N201Click(); };
    N301.OnClick = [this] { N301Click(); };
    N401.OnClick = [this] { N401Click(); };
    N501.OnClick = [this] { N501Click(); };
    All1.OnClick = [this] { All1Click(); };
    Help1.OnClick = [this] { Help1Click(); };
    About1.OnClick = [this] { About1Click(); };
    N1.OnClick = [this] { N1Click(); };
    gotokiroku.OnClick = [this] { gotokirokuClick(); };
    zenkiroku.OnClick = [this] { zenkirokuClick(); };
    gotosaishutsudai.OnClick = [this] { gotosaishutsudaiClick(); };
    nigate.OnClick = [this] { nigateClick(); };
    kyounofukushu.OnClick = [this] { kyounofukushuClick(); };
    gakushukiroku.OnClick = [this] { gakushukirokuClick(); };
    kirokuwonokosu.OnClick = [this] { kirokuwonokosuClick(); };
    mondaiyoshi.OnClick = [this] { mondaiyoshiClick(); };
    // Edits the editor has not saved are not lost by quitting without a question.
    OnCloseQuery = [] { return !Form1 || Form1->SaveChangesFirst(); };
}

Tkiptestmain::~Tkiptestmain() {
    historyWindow_.reset();
    FormClose();
}

// ---- creation, destruction, simple commands -----------------------------------------------

void Tkiptestmain::FormCreate() {
    // A new list: an editor on show keeps the one it took over until its next showing.
    Bank = std::make_shared<questions::LineList>();
    questions::PadToHeader(*Bank);
    CurrentLine = 0;
    BankFileName.clear();
    questions::ProgramRandom().Seed(static_cast<uint32_t>(platform::services().Now()));
    BitBtn3.SetEnabled(false);
}

void Tkiptestmain::FormClose() { Bank.reset(); }

void Tkiptestmain::Close1Click() { Close(); }
void Tkiptestmain::N1Click() { Form2->Show(); }
void Tkiptestmain::N3Click() { Form1->Show(); }
void Tkiptestmain::About1Click() { AboutBox->Show(); }

void Tkiptestmain::Help1Click() {
    platform::Application::SetHelpFile(sj("kiptest.hlp"));
    platform::Application::HelpCommand(platform::HELP_CONTENTS, 0);
}

// ---- loading and settings -----------------------------------------------------------------

void Tkiptestmain::BitBtn1Click() {
    if (Form1 && !Form1->SaveChangesFirst()) return;
    OpenDialog1.InitialDir = recent_.LastFolder();
    if (OpenDialog1.Execute()) LoadChosenFile();
    BitBtn3.SetEnabled(true);
}

void Tkiptestmain::RecentFileClick(const questions::FilePath& path) {
    if (Form1 && !Form1->SaveChangesFirst()) return;
    OpenFile(path);
}

void Tkiptestmain::OpenFile(const questions::FilePath& path) {
    // The same steps as a Load confirmed in the dialog, which then starts from this file.
    OpenDialog1.FileName = path;
    LoadChosenFile();
    BitBtn3.SetEnabled(true);
}

void Tkiptestmain::LoadChosenFile() {
    Timer1.SetEnabled(false);
    BankFileName = OpenDialog1.FileName;
    // A UTF-8 file is converted if the user says so, a CSV file imported; the list on show
    // stays as it was when the file cannot be read.
    const platform::Bytes notice = forms::ReadQuestionFile(*Bank, BankFileName, *this, &recent_);
    if (Form1) Form1->ListLoaded(*Bank);
    Mistakes.Forget();
    OfferMistakes();
    history_.FileLoaded(BankFileName, Bank->Count() > 0 ? Bank->Get(questions::kTitleLine) : std::string());
    SetCaption("KipTEST " + BankFileName.Shown());

    RoundOver = 0;
    CurrentLine = questions::kFirstRecordLine;
    CorrectText = "0";
    AnsweredText = "0";
    QuestionsPerRound = 10;
    CorrectCount = 0;
    AnsweredCount = -1;
    TickCount = 0;
    PoolLineCount = Bank->Count();

    Label2.SetCaption(CorrectText + "/" + AnsweredText);
    Label3.SetCaption("0 %");
    Label4.SetCaption(DecimalText(QuestionsPerRound));
    Label6.SetCaption(DecimalText(questions::RecordCount(Bank->Count())));

    // Header lines are read in this order: a short file fails at the first missing one.
    K.SetCaption(Bank->Get(questions::kTitleLine));

    const bool bold = questions::IsBold(Bank->Get(questions::kWeightLine));
    Memo1.font().SetBold(bold);
    for (platform::Button* b : {&Btn1, &Btn2, &Btn3, &Btn4}) b->font().SetBold(bold);

    TimeLimit = questions::TimeLimitFromValue(DecimalValue(Bank->Get(questions::kTimeLine)));
    Label8.SetCaption(DecimalText(TimeLimit));

    FontSizeSetting = DecimalValue(Bank->Get(questions::kFontSizeLine));
    if (questions::IsAppliedFontSize(FontSizeSetting)) {
        Memo1.font().SetSize(FontSizeSetting);
        for (platform::Button* b : {&Btn1, &Btn2, &Btn3, &Btn4}) b->font().SetSize(FontSizeSetting);
    }

    FontNameSetting = Bank->Get(questions::kFontFaceLine);
    if (questions::IsKnownFace(FontNameSetting)) {
        Memo1.font().SetName(FontNameSetting);
        for (platform::Button* b : {&Btn1, &Btn2, &Btn3, &Btn4}) b->font().SetName(FontNameSetting);
    }

    Btn1.SetCaption("Btn1");
    Btn2.SetCaption("Btn2");
    Btn3.SetCaption("Btn3");
    Btn4.SetCaption("Btn4");
    for (platform::Button* b : {&Btn1, &Btn2, &Btn3, &Btn4}) b->SetEnabled(false);
    BitBtn4.SetEnabled(true);
    BitBtn3.SetCaption("START");
    Label5.SetCaption(sj("判定"));
    Memo1.font().SetColor(platform::Color::Green);
    Memo1.SetText(Bank->Get(questions::kTitleLine));
    // The record mode stays as the menu marks show it.
    forms::TellAfterwards(notice, *this);
    history_.HasMisses(*Bank);
    OfferWeakest();
    history_.TellProblems(this);
}

void Tkiptestmain::SetQuestionsPerRound(int32_t minLines, int32_t perRound) {
    if (Bank->Count() < minLines) return;
    QuestionsPerRound = perRound;
    // A round of missed records goes on showing its own size; the setting is for the rounds
    // over the whole file.
    Label4.SetCaption(DecimalText(RoundOver == 0 ? RoundSize() : QuestionsPerRound));
}

void Tkiptestmain::N101Click() { SetQuestionsPerRound(0, 10); }
void Tkiptestmain::N201Click() { SetQuestionsPerRound(128, 20); }
void Tkiptestmain::N301Click() { SetQuestionsPerRound(188, 30); }
void Tkiptestmain::N401Click() { SetQuestionsPerRound(248, 40); }
void Tkiptestmain::N501Click() { SetQuestionsPerRound(308, 50); }
void Tkiptestmain::All1Click() { SetQuestionsPerRound(5, questions::RecordCount(Bank->Count())); }

void Tkiptestmain::gotokirokuClick() {
    RecordAll = 0;
    gotokiroku.SetChecked(true);
    zenkiroku.SetChecked(false);
}

void Tkiptestmain::zenkirokuClick() {
    RecordAll = 1;
    zenkiroku.SetChecked(true);
    gotokiroku.SetChecked(false);
}

void Tkiptestmain::N2Click() {
    if (Bank->Count() <= questions::kHeaderLineCount) return;
    // The lines change under the records missed so far; a round of them under way goes on
    // over the converted file, as any round does.
    Mistakes.Forget();
    OfferMistakes();
    questions::ConvertSevenLineRecords(*Bank, CurrentLine);
    CurrentLine = questions::kFirstRecordLine;
    PoolLineCount = Bank->Count();
    Label6.SetCaption(DecimalText(questions::RecordCount(Bank->Count())));
    history_.HasMisses(*Bank);
    OfferWeakest();
}

// ---- drawing and showing a question -------------------------------------------------------

void Tkiptestmain::ShowQuestion() {
    Memo1.font().SetColor(platform::Color::Black);

    CorrectText = DecimalText(CorrectCount);
    AnsweredText = DecimalText(AnsweredCount);
    Label4.SetCaption(DecimalText(RoundSize()));
    Label2.SetCaption(CorrectText + " / " + AnsweredText);

    PoolRecordCount = questions::RecordCount(PoolLineCount);
    if (AnsweredCount > 0) {
        CorrectPercent = static_cast<int32_t>(int64_t{CorrectCount} * 100 / AnsweredCount);
        Label3.SetCaption(DecimalText(CorrectPercent) + " %");
    }

    // The random value is never negative, so the remainder is not either, even for a
    // negative pool count.
    PickIndex = PoolRecordCount != 0 ? questions::ProgramRandom().Next() % PoolRecordCount : 0;
    CurrentLine = questions::kFirstRecordLine + PickIndex * questions::kRecordLineCount;
    if (CurrentLine + questions::kRecordLineCount > PoolLineCount) CurrentLine = questions::kFirstRecordLine;

    Memo1.Clear();
    for (const std::string& line : splitQuestion(Lines().Get(CurrentLine + questions::kQuestionOffset)))
        Memo1.AppendLine(line);

    // The four answers, the correct one first, turned by the pick so it lands on any button.
    platform::Button* buttons[] = {&Btn1, &Btn2, &Btn3, &Btn4};
    for (int k = 0; k < 4; ++k)
        buttons[k]->SetCaption(Lines().Get(CurrentLine + questions::kCorrectOffset + (PickIndex + k) % 4));

    Timer1.SetEnabled(true);
    history_.QuestionShown();
}

// ---- answering, time limit, hint and pause ------------------------------------------------

void Tkiptestmain::Btn1Click() { AnswerClick(Btn1); }
void Tkiptestmain::Btn2Click() { AnswerClick(Btn2); }
void Tkiptestmain::Btn3Click() { AnswerClick(Btn3); }
void Tkiptestmain::Btn4Click() { AnswerClick(Btn4); }

void Tkiptestmain::AnswerClick(platform::Button& button) {
    Timer1.SetEnabled(false);
    const platform::Bytes chosen = button.Caption();
    Label1.SetCaption(chosen);
    if (chosen == CorrectAnswer()) MarkCorrect();
    else MarkWrong();
    Label7.SetCaption(kCorrectLabel + CorrectAnswer());
    RecordVerdict(chosen == CorrectAnswer() ? questions::Verdict::Correct : questions::Verdict::Wrong,
                  chosen);
    NextQuestion();
    history_.TellProblems(this);
}

void Tkiptestmain::RecordVerdict(questions::Verdict verdict, const std::optional<std::string>& chosen) {
    history_.Answered(Lines().Get(CurrentLine + questions::kQuestionOffset), CorrectAnswer(), chosen, verdict,
                      TimeLimit);
}

std::string Tkiptestmain::CorrectAnswer() const {
    return Lines().Get(CurrentLine + questions::kCorrectOffset);
}

void Tkiptestmain::MarkCorrect() {
    Label5.font().SetColor(platform::Color::Red);
    Label5.SetCaption(sj("正 解"));
    platform::services().PlaySound(sj("seikai.wav"));
    ++CorrectCount;
    if (RecordAll != 1) return;
    AppendEntry(Verdict::Correct);
}

void Tkiptestmain::MarkWrong() {
    platform::services().PlaySound(sj("gotou.wav"));
    Label5.font().SetColor(platform::Color::Green);
    Label5.SetCaption(sj("ざんねん"));
    AppendEntry(Verdict::Wrong);
    Mistakes.Missed(Lines(), CurrentLine);
}

void Tkiptestmain::AppendEntry(Verdict verdict) {
    ++EntryCount;
    const platform::Bytes n = DecimalText(EntryCount);
    const platform::Bytes question = Memo1.Text();
    const platform::Bytes correct = CorrectAnswer();
    const platform::Bytes hint = Lines().Get(CurrentLine + questions::kHintOffset);
    platform::Memo& answerLog = Form2->Memo1;
    platform::Memo& questionLog = Form2->Memo2;

    questionLog.AppendLine(n + (verdict == Verdict::Correct ? " " : ". ") + question);
    questionLog.AppendLine("    " + Btn1.Caption() + "   " + Btn2.Caption() + "   " + Btn3.Caption() + "   " +
                           Btn4.Caption());
    switch (verdict) {
    case Verdict::Correct:
        answerLog.AppendLine(n + ". " + sj("  ○  ") + correct);
        break;
    case Verdict::Wrong:
        answerLog.AppendLine(n + ". " + sj("  ×  ") + Label1.Caption() + " -> " + correct);
        break;
    case Verdict::TimeOut:
        answerLog.AppendLine(n + ". " + sj("  △   -> ") + correct);
        break;
    }
    answerLog.AppendLine("    " + hint);
    questionLog.AppendLine(" ");
}

void Tkiptestmain::Timer1Timer() {
    ++TickCount;
    Label8.SetCaption(DecimalText(int64_t{TimeLimit} - TickCount));
    if (TickCount == TimeLimit) LockAnswers();
    if (TickCount <= TimeLimit) return;
    try {
        TimeOut();
    } catch (...) {
        // A time-out that cannot finish (lines missing) would fail the same way on every
        // later tick: stop the countdown and let the error be reported once.
        Timer1.SetEnabled(false);
        throw;
    }
}

void Tkiptestmain::TimeOut() {
    Label8.SetCaption(DecimalText(TimeLimit));
    platform::services().PlaySound(sj("gotou.wav"));
    Label7.SetCaption(kCorrectLabel + CorrectAnswer());
    Label5.font().SetColor(platform::Color::Purple);
    Label5.SetCaption(sj("時間切れ"));
    AppendEntry(Verdict::TimeOut);
    Mistakes.Missed(Lines(), CurrentLine);
    RecordVerdict(questions::Verdict::TimeOut, std::nullopt);
    Label8.SetCaption(DecimalText(TimeLimit));
    NextQuestion();
    history_.TellProblems(this);
}

void Tkiptestmain::LockAnswers() {
    Btn1.SetEnabled(false);
    Btn2.SetEnabled(false);
    Btn3.SetEnabled(false);
    Btn4.SetEnabled(false);
}

void Tkiptestmain::BitBtn4Click() {
    if (RoundOver != 0) return;
    platform::MessageBoxRequest r;
    r.text = Lines().Get(CurrentLine + questions::kHintOffset);
    r.caption = sj("ヒント");
    r.icon = platform::MsgIcon::None;
    r.owner = this;
    platform::services().ShowMessage(r);
}

void Tkiptestmain::Label8Click() { Timer1.SetEnabled(!Timer1.Enabled()); }

// ---- round flow ---------------------------------------------------------------------------

void Tkiptestmain::BitBtn3Click() {
    Label5.font().SetColor(platform::Color::Blue);
    EntryCount = 0;
    Label5.SetCaption(sj("判定"));
    NextQuestion();
    Btn1.SetFocus();
}

void Tkiptestmain::NextQuestion() {
    if (RoundOver != 0) {
        // A new round over the whole file, in the order earlier rounds left the records.
        Mistakes.BeginRound();
        OfferMistakes();
        NewRound();
        OfferWeakest();
        return;
    }

    if (AnsweredCount >= RoundSize() - 1) {
        // End of the round. ShowQuestion brings the figures up to date; its question is
        // then replaced by the final score.
        ++AnsweredCount;
        ShowQuestion();
        Mistakes.EndRound();
        history_.RoundEnds();
        // A round of missed records that missed none of them has nothing left to set again,
        // and says so between the two score lines, in place of the blank line: the question
        // area has room for four lines, and a fifth would scroll the percentage out of sight.
        const bool allMended =
            Mistakes.Replaying() && Mistakes.Kind() != questions::RoundKind::Review && !Mistakes.CanReplay();
        Memo1.font().SetColor(platform::Color::Blue);
        Memo1.Clear();
        Memo1.AppendLine("");
        Memo1.AppendLine(sj("     終了しました。正解率：") + DecimalText(CorrectPercent) + " %");
        Memo1.AppendLine(allMended ? sj("     誤答はすべて正解しました。") : "");
        Memo1.AppendLine("            " + AnsweredText + sj("問中  ") + CorrectText + sj("問正解"));
        Btn1.SetCaption("Btn1");
        Btn2.SetCaption("Btn2");
        Btn3.SetCaption("Btn3");
        Btn4.SetCaption("Btn4");
        RoundOver = 1;
        OfferMistakes();
        Timer1.SetEnabled(false);
        BitBtn3.SetCaption("START");
        Form2->Show();
        LockAnswers();
        BitBtn3.SetEnabled(true);
        OfferWeakest();
        return;
    }

    for (platform::Button* b : {&Btn1, &Btn2, &Btn3, &Btn4}) b->SetEnabled(true);
    if (Lines().Count() <= questions::kHeaderLineCount) {
        Memo1.SetText(sj("終了しました。"));
        return;
    }
    // The finished record leaves the pool for the end of the list, its lines in order.
    questions::MoveRecordToEnd(Lines(), CurrentLine);
    ++AnsweredCount;
    PoolLineCount -= questions::kRecordLineCount;
    TickCount = 0;
    Timer1.SetEnabled(true);
    ShowQuestion();
    BitBtn3.SetEnabled(false);
    OfferWeakest();
}

void Tkiptestmain::NewRound() {
    CurrentLine = questions::kFirstRecordLine;
    CorrectCount = 0;
    AnsweredCount = 0;
    PoolLineCount = Lines().Count();
    Label3.SetCaption("0 %");
    K.SetCaption(Lines().Get(questions::kTitleLine));
    for (platform::Button* b : {&Btn1, &Btn2, &Btn3, &Btn4}) b->SetEnabled(true);
    RoundOver = 0;
    history_.RoundBegins(Mistakes.Kind());
    ShowQuestion();
    TickCount = 0;
    Timer1.SetEnabled(true);
    BitBtn3.SetEnabled(false);
}

// ---- a round of the records missed --------------------------------------------------------

void Tkiptestmain::gotosaishutsudaiClick() {
    if (!Mistakes.CanReplay()) return;
    Mistakes.BeginReplay(*Bank);
    StartReplay();
}

void Tkiptestmain::StartReplay() {
    // As Start begins a round, but over the records set aside, in a list of their own: the
    // file keeps its lines and their order.
    Label5.font().SetColor(platform::Color::Blue);
    EntryCount = 0;
    Label5.SetCaption(sj("判定"));
    OfferMistakes();
    NewRound();
    OfferWeakest();
    Btn1.SetFocus();
}

void Tkiptestmain::OfferMistakes() { gotosaishutsudai.SetEnabled(Mistakes.CanReplay()); }

// ---- the study history --------------------------------------------------------------------

bool Tkiptestmain::RoundRuns() const { return !BankFileName.empty() && RoundOver == 0 && AnsweredCount >= 0; }

void Tkiptestmain::OfferWeakest() {
    const bool betweenRounds = RoundOver != 0 || AnsweredCount < 0;
    nigate.SetEnabled(history_.HasFile() && betweenRounds && history_.KnownMisses());
    review_.Offer(Bank.get(), betweenRounds);
    // Called wherever a round begins or ends: another file is loaded from the list only
    // between rounds.
    saikin.SetEnabled(!RoundRuns());
    // A sheet is made from a loaded file, between rounds.
    mondaiyoshi.SetEnabled(!BankFileName.empty() && !RoundRuns());
}

void Tkiptestmain::nigateClick() {
    if (!nigate.Enabled()) return;
    // The same lines the history window ranks: the file as the quiz holds it now.
    std::vector<MistakesRound::Record> records = history_.WeakestRecords(*Bank, QuestionsPerRound);
    history_.TellProblems(this);
    if (records.empty()) {
        OfferWeakest();
        return;
    }
    Mistakes.BeginReplayOf(*Bank, std::move(records));
    StartReplay();
}

void Tkiptestmain::kyounofukushuClick() {
    if (!kyounofukushu.Enabled()) return;
    std::vector<MistakesRound::Record> records = history_.ReviewRecords(*Bank, QuestionsPerRound);
    history_.TellProblems(this);
    if (records.empty()) {
        OfferWeakest();
        return;
    }
    Mistakes.BeginReplayOf(*Bank, std::move(records), questions::RoundKind::Review);
    StartReplay();
}

void Tkiptestmain::gakushukirokuClick() {
    if (!historyWindow_)
        historyWindow_ = std::make_unique<THistoryForm>(
            history_, [this] { return GetBank(); }, [this] { OfferWeakest(); });
    historyWindow_->ShowNow();
}

void Tkiptestmain::kirokuwonokosuClick() {
    history_.SetRecording(!history_.Recording());
    kirokuwonokosu.SetChecked(history_.Recording());
}

void Tkiptestmain::mondaiyoshiClick() {
    if (!mondaiyoshi.Enabled()) return;
    if (!sheetWindow_) sheetWindow_ = std::make_unique<TSheetForm>();
    sheetWindow_->ShowFor(*this);
}
