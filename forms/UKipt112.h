#pragma once
// The main window: the quiz.
#include <cstdint>
#include <memory>

#include "forms/MistakesRound.h"
#include "forms/RecentFiles.h"
#include "forms/StudyRecorder.h"
#include "forms/TodaysReview.h"
#include "platform/Form.h"
#include "questions/LineList.h"

class THistoryForm;
class TSheetForm;

class Tkiptestmain : public platform::Form {
public:
    Tkiptestmain();
    ~Tkiptestmain() override;

    // Handlers.
    void BitBtn1Click();
    void FormCreate();
    void BitBtn3Click();
    void Btn1Click();
    void Btn2Click();
    void Btn3Click();
    void Btn4Click();
    void FormClose();
    void Close1Click();
    void N101Click();
    void N201Click();
    void N301Click();
    void N401Click();
    void N501Click();
    void BitBtn4Click();
    void Timer1Timer();
    void About1Click();
    void Help1Click();
    void All1Click();
    void N1Click();
    void N2Click();
    void N3Click();
    void Label8Click();
    void gotokirokuClick();
    void zenkirokuClick();
    void gotosaishutsudaiClick();
    void nigateClick();
    void kyounofukushuClick();
    void gakushukirokuClick();
    void kirokuwonokosuClick();
    void mondaiyoshiClick();

    // Controls. Containers and the menu come before what they hold.
    platform::MainMenu MainMenu1{*this};
    platform::MenuItem MFile{MainMenu1, platform::sj("ファイル(&F)")};
    platform::MenuItem Load{MFile, platform::sj("&Load")};
    platform::MenuItem saikin{MFile, platform::sj("最近使ったファイル(&U)"), platform::MenuItem::Submenu{}};
    platform::MenuItem N2{MFile, platform::sj("変換")};
    platform::MenuItem N3{MFile, platform::sj("編 集")};
    platform::MenuItem gotosaishutsudai{MFile, platform::sj("誤答を再出題(&R)")};
    platform::MenuItem nigate{MFile, platform::sj("苦手な問題を出題(&W)")};
    platform::MenuItem kyounofukushu{MFile, platform::sj("今日の復習(&T)")};
    platform::MenuItem gakushukiroku{MFile, platform::sj("学習記録(&H)…")};
    platform::MenuItem kirokuwonokosu{MFile, platform::sj("学習記録を残す")};
    platform::MenuItem mondaiyoshi{MFile, platform::sj("問題用紙を印刷(&P)…")};
    platform::MenuItem Close1{MFile, platform::sj("&Close")};
    platform::MenuItem MondaiSu1{MainMenu1, platform::sj("出題数(&M)")};
    platform::MenuItem N101{MondaiSu1, platform::sj("10")};
    platform::MenuItem N201{MondaiSu1, platform::sj("20")};
    platform::MenuItem N301{MondaiSu1, platform::sj("30")};
    platform::MenuItem N401{MondaiSu1, platform::sj("40")};
    platform::MenuItem N501{MondaiSu1, platform::sj("50")};
    platform::MenuItem All1{MondaiSu1, platform::sj("All")};
    platform::MenuItem H1{MainMenu1, platform::sj("ＨELP(&H)")};
    platform::MenuItem Help1{H1, platform::sj("&Help")};
    platform::MenuItem About1{H1, platform::sj("バージョン情報")};
    platform::MenuItem N4{H1, platform::sj("-")};
    platform::MenuItem N1{H1, platform::sj("記録表示")};
    platform::MenuItem gotokiroku{H1, platform::sj("誤答記録")};
    platform::MenuItem zenkiroku{H1, platform::sj("全問記録")};
    platform::MenuItem K{MainMenu1, platform::sj("KipKipTest"), platform::MenuItem::Plain{}};

    platform::Bevel Bevel1{*this, 417, 1, 84, 309};
    platform::Panel Panel1{*this, 5, 0, 409, 113, platform::BevelCut::Raised, platform::BevelCut::Lowered};
    platform::Memo Memo1{Panel1, 7, 5, 395, 103};
    platform::Button Btn1{*this, 5, 117, 408, 39, platform::sj("&1")};
    platform::Button Btn2{*this, 5, 158, 408, 39, platform::sj("&2")};
    platform::Button Btn3{*this, 5, 199, 408, 39, platform::sj("&3")};
    platform::Button Btn4{*this, 5, 240, 408, 39, platform::sj("&4")};
    platform::Label Label2{*this, 459, 10, 24, 13, platform::sj("/   "), platform::Alignment::Right};
    platform::Label Label4{*this, 440, 30, 43, 13, platform::sj("出題数"), platform::Alignment::Right};
    platform::Label Label6{*this, 440, 51, 43, 13, platform::sj("問題数"), platform::Alignment::Right};
    platform::Label Label3{*this, 440, 71, 43, 13, platform::sj("正解率"), platform::Alignment::Right};
    platform::Label Label8{*this, 446, 100, 37, 16, platform::sj("Time"), platform::Alignment::Right};
    platform::Label Label5{*this, 421, 128, 35, 16, platform::sj("判定")};
    platform::BitBtn BitBtn3{*this,  421, 157, 77, 29, platform::sj("&Start"), platform::BitBtnKind::Custom,
                             "start"};
    platform::BitBtn BitBtn4{*this, 421, 188, 77, 29, platform::sj("Hint"), platform::BitBtnKind::Custom,
                             "hint"};
    platform::BitBtn BitBtn1{*this, 421, 219, 77, 29, platform::sj("&Load"), platform::BitBtnKind::Custom,
                             "load"};
    platform::BitBtn BitBtn2{*this,  421, 250, 77, 29, platform::sj("&Close"), platform::BitBtnKind::Close,
                             "close"};
    platform::Label Label1{*this, 423, 290, 72, 12, platform::sj("************")};
    platform::Label Label7{*this, 14, 289, 73, 13, platform::sj("KipKipTEST ")};
    platform::Timer Timer1{*this, 1000};
    platform::OpenDialog OpenDialog1{*this};

    // Read access for the other windows and for tests.
    questions::LineList* GetBank() const { return Bank.get(); }
    // The list itself, for the editor to keep working on: it stays alive as long as the
    // editor holds it, even after the quiz has made a new one or freed its own.
    std::shared_ptr<questions::LineList> ShareBank() const { return Bank; }
    int32_t GetCurrentLine() const { return CurrentLine; }
    const questions::FilePath& GetBankFileName() const { return BankFileName; }
    int32_t GetCorrectPercent() const { return CorrectPercent; }
    int32_t GetAnsweredCount() const { return AnsweredCount; }
    int32_t GetCorrectCount() const { return CorrectCount; }
    int32_t GetQuestionsPerRound() const { return QuestionsPerRound; }
    int32_t GetPoolLineCount() const { return PoolLineCount; }
    int32_t GetPoolRecordCount() const { return PoolRecordCount; }
    int32_t GetPickIndex() const { return PickIndex; }
    int32_t GetRoundOver() const { return RoundOver; }
    int32_t GetTickCount() const { return TickCount; }
    int32_t GetTimeLimit() const { return TimeLimit; }
    int32_t GetRecordAll() const { return RecordAll; }
    int32_t GetEntryCount() const { return EntryCount; }
    int32_t GetFontSizeSetting() const { return FontSizeSetting; }
    const platform::Bytes& GetFontNameSetting() const { return FontNameSetting; }
    const platform::Bytes& GetCorrectText() const { return CorrectText; }
    const platform::Bytes& GetAnsweredText() const { return AnsweredText; }

    // The study history of every answer, and its window (made when first opened).
    StudyRecorder& History() { return history_; }
    THistoryForm* HistoryWindow() const { return historyWindow_.get(); }
    // The question sheet dialog (made when first opened).
    TSheetForm* SheetWindow() const { return sheetWindow_.get(); }
    // The weakest round is on offer when the loaded file has a question missed, between rounds;
    // today's review when questions of it are due.
    void OfferWeakest();

    // A question file named on the command line: loaded exactly as a confirmed Load would.
    void OpenFile(const questions::FilePath& path);
    // The files loaded last (ファイル → 最近使ったファイル).
    forms::RecentFiles& Recent() { return recent_; }

private:
    void LoadChosenFile();
    void RecentFileClick(const questions::FilePath& path);
    // From a question on show until the round's end.
    bool RoundRuns() const;
    void ShowQuestion();
    void MarkCorrect();
    void MarkWrong();
    void NextQuestion();
    void LockAnswers();
    enum class Verdict { Correct, Wrong, TimeOut };
    void AnswerClick(platform::Button& button);
    void AppendEntry(Verdict verdict);  // the five appends of one log entry
    void SetQuestionsPerRound(int32_t minLines, int32_t perRound);
    // The correct answer of the question on show, read from the list each time.
    std::string CorrectAnswer() const;
    void TimeOut();
    void NewRound();       // a new round over the list the round plays over
    void OfferMistakes();  // the mistakes command is on offer when there are some to set
    void StartReplay();    // a round of the records the mistakes round holds
    // The verdict goes into the study history; what goes wrong there is told after the
    // question has moved on.
    void RecordVerdict(questions::Verdict verdict, const std::optional<std::string>& chosen);

    // The list the round plays over: the file, or during a round of missed records that
    // round's own list. Questions per round likewise.
    questions::LineList& Lines() { return Mistakes.Replaying() ? Mistakes.Lines() : *Bank; }
    const questions::LineList& Lines() const { return Mistakes.Replaying() ? Mistakes.Lines() : *Bank; }
    int32_t RoundSize() const { return Mistakes.Replaying() ? Mistakes.Size() : QuestionsPerRound; }

    platform::Bytes FontNameSetting;
    platform::Bytes CorrectText;
    platform::Bytes AnsweredText;
    int32_t PickIndex = 0;
    int32_t CorrectCount = 0;
    int32_t QuestionsPerRound = 0;
    int32_t PoolRecordCount = 0;
    int32_t PoolLineCount = 0;
    int32_t RoundOver = 0;
    int32_t FontSizeSetting = 0;
    int32_t TickCount = 0;
    int32_t TimeLimit = 0;
    std::shared_ptr<questions::LineList> Bank;  // the editor holds it too once it has taken it over
    questions::FilePath BankFileName;
    int32_t CurrentLine = 0;
    int32_t CorrectPercent = 0;
    int32_t AnsweredCount = 0;
    int32_t RecordAll = 0;
    int32_t EntryCount = 0;
    MistakesRound Mistakes;
    StudyRecorder history_;
    forms::TodaysReview review_{kyounofukushu, history_};
    std::unique_ptr<THistoryForm> historyWindow_;
    std::unique_ptr<TSheetForm> sheetWindow_;
    forms::RecentFiles recent_{saikin, [this](const questions::FilePath& path) { RecentFileClick(path); }};
};

extern Tkiptestmain* kiptestmain;
