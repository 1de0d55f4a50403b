#include "forms/UKipt112.h"

#include "forms/FileCommands.h"
#include "platform/Application.h"
#include "platform/Services.h"
#include "questions/QuestionFile.h"
#include "questions/Random.h"

using platform::sj;
using questions::DecimalText;
using questions::DecimalValue;

static const std::string kCorrectLabel = "KipKipTEST -->  ";

Tkiptestmain::Tkiptestmain(forms::OpenDocument& document, forms::QuizRound& round, StudyRecorder& history,
                           QuizLinks links)
    : platform::Form(MainWindowDesign::Design()),
      MainWindowDesign(static_cast<platform::Form&>(*this)),
      document_(document),
      round_(round),
      history_(history),
      links_(std::move(links)) {
    OfferMistakes();
    kirokuwonokosu.SetChecked(history_.Recording());
    OfferWeakest();

    // P pauses and resumes the countdown as a click on it does, but only while a round runs.
    AddPlainKey('p', [this] {
        if (round_.Runs()) Label8Click();
    });
    // Nothing held against the lines (edits not saved) is lost by quitting without a question.
    OnCloseQuery = [this] { return document_.MayReplace(); };
    loadedHook_ = document_.Listen([this](const questions::LineList& lines, forms::OpenDocument::Reader by) {
        if (by == forms::OpenDocument::Reader::Editor && &lines == document_.Lines()) EditorLoaded();
    });
}

Tkiptestmain::~Tkiptestmain() {
    document_.Remove(loadedHook_);
    FormClose();
}

void Tkiptestmain::FormCreate() {
    // A new list: an editor on show keeps the one it took over until its next showing.
    document_.Renew();
    round_.CurrentLine = 0;
    questions::ProgramRandom().Seed(static_cast<uint32_t>(platform::services().Now()));
    BitBtn3.SetEnabled(false);
}

void Tkiptestmain::FormClose() { document_.Release(); }

void Tkiptestmain::Close1Click() { Close(); }
void Tkiptestmain::N1Click() { links_.showResults(); }
void Tkiptestmain::N3Click() { links_.showEditor(); }
void Tkiptestmain::About1Click() { links_.showAbout(); }

void Tkiptestmain::Help1Click() {
    platform::Application::SetHelpFile(sj("kiptest.hlp"));
    platform::Application::HelpCommand(platform::HELP_CONTENTS, 0);
}

// ---- loading and settings -----------------------------------------------------------------

void Tkiptestmain::BitBtn1Click() {
    if (!document_.MayReplace()) return;
    OpenDialog1.InitialDir = recent_.LastFolder();
    if (OpenDialog1.Execute()) LoadChosenFile();
    BitBtn3.SetEnabled(true);
}

void Tkiptestmain::OpenFile(const questions::FilePath& path) {
    // The same steps as a Load confirmed in the dialog, which then starts from this file.
    OpenDialog1.FileName = path;
    LoadChosenFile();
    BitBtn3.SetEnabled(true);
}

void Tkiptestmain::LoadChosenFile() {
    Timer1.SetEnabled(false);
    document_.SetFile(OpenDialog1.FileName);
    questions::LineList& bank = *document_.Lines();
    // A UTF-8 file is converted if the user says so, a CSV file imported; the list on show
    // stays as it was when the file cannot be read.
    const platform::Bytes notice = forms::ReadQuestionFile(bank, document_.File(), *this, &recent_);
    document_.Loaded(bank, document_.File(), forms::OpenDocument::Reader::Quiz);
    round_.Mistakes.Forget();
    OfferMistakes();
    history_.FileLoaded(document_.File(), bank.Count() > 0 ? bank.Get(questions::kTitleLine) : std::string());
    SetCaption("KipTEST " + document_.File().Shown());

    round_.FileLoaded(bank.Count());
    Label2.SetCaption(round_.CorrectText + "/" + round_.AnsweredText);
    Label3.SetCaption("0 %");
    Label4.SetCaption(DecimalText(round_.QuestionsPerRound));
    Label6.SetCaption(DecimalText(questions::RecordCount(bank.Count())));

    // Header lines are read in this order: a short file fails at the first missing one.
    round_.Title = bank.Get(questions::kTitleLine);
    K.SetCaption(round_.Title);

    SetQuizBold(questions::IsBold(bank.Get(questions::kWeightLine)));

    round_.TimeLimit = questions::TimeLimitFromValue(DecimalValue(bank.Get(questions::kTimeLine)));
    Label8.SetCaption(DecimalText(round_.TimeLimit));

    round_.FontSizeSetting = DecimalValue(bank.Get(questions::kFontSizeLine));
    if (questions::IsAppliedFontSize(round_.FontSizeSetting)) SetQuizSize(round_.FontSizeSetting);

    round_.FontNameSetting = bank.Get(questions::kFontFaceLine);
    if (questions::IsKnownFace(round_.FontNameSetting)) SetQuizFace(round_.FontNameSetting);

    ShowLoaded(bank.Get(questions::kTitleLine));
    // The record mode stays as the menu marks show it.
    forms::TellAfterwards(notice, *this);
    history_.HasMisses(bank);
    OfferWeakest();
    history_.TellProblems(this);
}

void Tkiptestmain::EditorLoaded() {
    // The editor's 開く read another file into the quiz's lines: answers to them are that
    // file's (a round of records set aside goes on over its own). The caption stays.
    if (!round_.Mistakes.Replaying()) history_.FollowFile(document_.File(), *document_.Lines());
    history_.HasMisses(*document_.Lines());
    OfferWeakest();
    history_.TellProblems(this);
}

void Tkiptestmain::SetQuestionsPerRound(int32_t minLines, int32_t perRound) {
    if (document_.Lines()->Count() < minLines) return;
    round_.QuestionsPerRound = perRound;
    // A round of missed records goes on showing its own size; the setting is for the rounds
    // over the whole file.
    Label4.SetCaption(DecimalText(round_.RoundOver == 0 ? round_.RoundSize() : round_.QuestionsPerRound));
}

void Tkiptestmain::N101Click() { SetQuestionsPerRound(0, 10); }
void Tkiptestmain::N201Click() { SetQuestionsPerRound(128, 20); }
void Tkiptestmain::N301Click() { SetQuestionsPerRound(188, 30); }
void Tkiptestmain::N401Click() { SetQuestionsPerRound(248, 40); }
void Tkiptestmain::N501Click() { SetQuestionsPerRound(308, 50); }
void Tkiptestmain::All1Click() {
    SetQuestionsPerRound(5, questions::RecordCount(document_.Lines()->Count()));
}

void Tkiptestmain::gotokirokuClick() { SetRecordAll(0); }
void Tkiptestmain::zenkirokuClick() { SetRecordAll(1); }

void Tkiptestmain::SetRecordAll(int32_t all) {
    round_.RecordAll = all;
    (all == 1 ? zenkiroku : gotokiroku).SetChecked(true);
    (all == 1 ? gotokiroku : zenkiroku).SetChecked(false);
}

void Tkiptestmain::N2Click() {
    questions::LineList& bank = *document_.Lines();
    if (bank.Count() <= questions::kHeaderLineCount) return;
    // The lines change under the records missed so far; a round of them under way goes on
    // over the converted file, as any round does.
    round_.Mistakes.Forget();
    OfferMistakes();
    round_.ConvertSevenLineRecords();
    Label6.SetCaption(DecimalText(questions::RecordCount(bank.Count())));
    history_.HasMisses(bank);
    OfferWeakest();
}

// ---- a question: shown, answered, timed out, its hint and pause ---------------------------

void Tkiptestmain::ShowQuestion() {
    Memo1.font().SetColor(platform::Color::Black);

    round_.Count();
    Label4.SetCaption(DecimalText(round_.RoundSize()));
    Label2.SetCaption(round_.CorrectText + " / " + round_.AnsweredText);
    if (round_.AnsweredCount > 0) Label3.SetCaption(DecimalText(round_.CorrectPercent) + " %");

    round_.Draw(questions::ProgramRandom());
    Memo1.Clear();
    for (const std::string& line : questions::QuestionLines(round_.Question())) Memo1.AppendLine(line);

    // The four answers, the correct one first, turned by the pick so it lands on any button.
    platform::Button* buttons[] = {&Btn1, &Btn2, &Btn3, &Btn4};
    for (int k = 0; k < 4; ++k)
        buttons[k]->SetCaption(
            round_.Lines().Get(round_.CurrentLine + questions::kCorrectOffset + (round_.PickIndex + k) % 4));

    Timer1.SetEnabled(true);
    history_.QuestionShown();
}

void Tkiptestmain::Btn1Click() { AnswerClick(Btn1); }
void Tkiptestmain::Btn2Click() { AnswerClick(Btn2); }
void Tkiptestmain::Btn3Click() { AnswerClick(Btn3); }
void Tkiptestmain::Btn4Click() { AnswerClick(Btn4); }

void Tkiptestmain::AnswerClick(platform::Button& button) {
    Timer1.SetEnabled(false);
    const platform::Bytes chosen = button.Caption();
    Label1.SetCaption(chosen);
    if (chosen == round_.CorrectAnswer()) MarkCorrect();
    else MarkWrong();
    Label7.SetCaption(kCorrectLabel + round_.CorrectAnswer());
    RecordVerdict(chosen == round_.CorrectAnswer() ? questions::Verdict::Correct : questions::Verdict::Wrong,
                  chosen);
    NextQuestion();
    history_.TellProblems(this);
}

void Tkiptestmain::RecordVerdict(questions::Verdict verdict, const std::optional<std::string>& chosen) {
    history_.Answered(round_.Question(), round_.CorrectAnswer(), chosen, verdict, round_.TimeLimit);
}

void Tkiptestmain::MarkCorrect() {
    Label5.font().SetColor(platform::Color::Red);
    Label5.SetCaption(sj("正 解"));
    platform::services().PlaySound(sj("seikai.wav"));
    ++round_.CorrectCount;
    if (round_.RecordAll != 1) return;
    AppendEntry(forms::LogEntry::Verdict::Correct);
}

void Tkiptestmain::MarkWrong() {
    platform::services().PlaySound(sj("gotou.wav"));
    Label5.font().SetColor(platform::Color::Green);
    Label5.SetCaption(sj("ざんねん"));
    AppendEntry(forms::LogEntry::Verdict::Wrong);
    round_.Mistakes.Missed(round_.Lines(), round_.CurrentLine);
}

void Tkiptestmain::AppendEntry(forms::LogEntry::Verdict verdict) {
    ++round_.EntryCount;
    forms::LogEntry entry = ShownEntry(verdict, DecimalText(round_.EntryCount));
    entry.correct = round_.CorrectAnswer();
    entry.hint = round_.Hint();
    links_.log(entry);
}

void Tkiptestmain::Timer1Timer() {
    ++round_.TickCount;
    Label8.SetCaption(DecimalText(int64_t{round_.TimeLimit} - round_.TickCount));
    if (round_.TickCount == round_.TimeLimit) LockAnswers();
    if (round_.TickCount <= round_.TimeLimit) return;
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
    Label8.SetCaption(DecimalText(round_.TimeLimit));
    platform::services().PlaySound(sj("gotou.wav"));
    Label7.SetCaption(kCorrectLabel + round_.CorrectAnswer());
    Label5.font().SetColor(platform::Color::Purple);
    Label5.SetCaption(sj("時間切れ"));
    AppendEntry(forms::LogEntry::Verdict::TimeOut);
    round_.Mistakes.Missed(round_.Lines(), round_.CurrentLine);
    RecordVerdict(questions::Verdict::TimeOut, std::nullopt);
    Label8.SetCaption(DecimalText(round_.TimeLimit));
    NextQuestion();
    history_.TellProblems(this);
}

void Tkiptestmain::LockAnswers() { SetAnswersEnabled(false); }
void Tkiptestmain::Label8Click() { Timer1.SetEnabled(!Timer1.Enabled()); }

void Tkiptestmain::BitBtn4Click() {
    if (round_.RoundOver != 0) return;
    platform::MessageBoxRequest r;
    r.text = round_.Hint();
    r.caption = sj("ヒント");
    r.icon = platform::MsgIcon::None;
    r.owner = this;
    platform::services().ShowMessage(r);
}

// ---- round flow ---------------------------------------------------------------------------

void Tkiptestmain::BitBtn3Click() {
    Label5.font().SetColor(platform::Color::Blue);
    round_.EntryCount = 0;
    Label5.SetCaption(sj("判定"));
    NextQuestion();
    Btn1.SetFocus();
}

void Tkiptestmain::NextQuestion() {
    if (round_.RoundOver != 0) {
        // A new round over the whole file, in the order earlier rounds left the records.
        round_.Mistakes.BeginRound();
        OfferMistakes();
        NewRound();
        OfferWeakest();
        return;
    }
    if (round_.AnsweredCount >= round_.RoundSize() - 1) return EndRound();

    SetAnswersEnabled(true);
    if (round_.Lines().Count() <= questions::kHeaderLineCount) {
        Memo1.SetText(sj("終了しました。"));
        return;
    }
    round_.Advance();
    Timer1.SetEnabled(true);
    ShowQuestion();
    BitBtn3.SetEnabled(false);
    OfferWeakest();
}

void Tkiptestmain::EndRound() {
    // ShowQuestion brings the figures up to date; the final score replaces its question.
    ++round_.AnsweredCount;
    ShowQuestion();
    round_.Mistakes.EndRound();
    history_.RoundEnds();
    // A round of missed records that missed none of them has nothing left to set again.
    const MistakesRound& mistakes = round_.Mistakes;
    const bool allMended =
        mistakes.Replaying() && mistakes.Kind() != questions::RoundKind::Review && !mistakes.CanReplay();
    ShowFinalScore(round_.CorrectPercent, round_.AnsweredText, round_.CorrectText, allMended);
    ClearAnswers();
    round_.RoundOver = 1;
    OfferMistakes();
    Timer1.SetEnabled(false);
    BitBtn3.SetCaption("START");
    links_.showResults();
    LockAnswers();
    BitBtn3.SetEnabled(true);
    OfferWeakest();
}

void Tkiptestmain::NewRound() {
    round_.Begin();
    Label3.SetCaption("0 %");
    round_.Title = round_.Lines().Get(questions::kTitleLine);
    K.SetCaption(round_.Title);
    SetAnswersEnabled(true);
    round_.RoundOver = 0;
    // A round of the last round's misses keeps their file; any other answers the lines' file.
    if (round_.Mistakes.Kind() != questions::RoundKind::Mistakes)
        history_.FollowFile(document_.File(), *document_.Lines());
    history_.RoundBegins(round_.Mistakes.Kind());
    ShowQuestion();
    round_.TickCount = 0;
    Timer1.SetEnabled(true);
    BitBtn3.SetEnabled(false);
}

void Tkiptestmain::gotosaishutsudaiClick() {
    if (!round_.Mistakes.CanReplay()) return;
    round_.Mistakes.BeginReplay(*document_.Lines());
    StartReplay();
}

void Tkiptestmain::StartReplay() {
    // As Start begins a round, but over the records set aside, in a list of their own: the
    // file keeps its lines and their order.
    Label5.font().SetColor(platform::Color::Blue);
    round_.EntryCount = 0;
    Label5.SetCaption(sj("判定"));
    OfferMistakes();
    NewRound();
    OfferWeakest();
    Btn1.SetFocus();
}

void Tkiptestmain::OfferMistakes() { offers_.OfferMistakes(); }
void Tkiptestmain::OfferWeakest() { offers_.Offer(); }

void Tkiptestmain::nigateClick() { StartHistoryRound(nigate, questions::RoundKind::Weakest); }
void Tkiptestmain::kyounofukushuClick() { StartHistoryRound(kyounofukushu, questions::RoundKind::Review); }

void Tkiptestmain::StartHistoryRound(const platform::MenuItem& item, questions::RoundKind kind) {
    if (!item.Enabled()) return;
    // The same lines the history window ranks: the file as the quiz holds it now.
    questions::LineList& bank = *document_.Lines();
    std::vector<MistakesRound::Record> records = kind == questions::RoundKind::Weakest
                                                     ? history_.WeakestRecords(bank, round_.QuestionsPerRound)
                                                     : history_.ReviewRecords(bank, round_.QuestionsPerRound);
    history_.TellProblems(this);
    if (records.empty()) return OfferWeakest();
    round_.Mistakes.BeginReplayOf(bank, std::move(records), kind);
    StartReplay();
}

void Tkiptestmain::gakushukirokuClick() { links_.showHistory(); }

void Tkiptestmain::kirokuwonokosuClick() {
    history_.SetRecording(!history_.Recording());
    kirokuwonokosu.SetChecked(history_.Recording());
}

void Tkiptestmain::mondaiyoshiClick() {
    if (mondaiyoshi.Enabled()) links_.showSheet();
}
