#pragma once
// The main window: the quiz. Its controls are designed in MainWindowDesign.h; the loaded file,
// the round, the study history and the other windows are what the window set hands it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "forms/LogEntry.h"
#include "forms/MainWindowDesign.h"
#include "forms/OpenDocument.h"
#include "forms/QuizRound.h"
#include "forms/RecentFiles.h"
#include "forms/RoundOffers.h"
#include "forms/StudyRecorder.h"
#include "questions/LineList.h"

class THistoryForm;
class TSheetForm;

// What the main window reaches of the other windows, handed to it by the window set.
struct QuizLinks {
    std::function<void()> showResults;  // the result window (記録表示, the end of a round)
    std::function<void()> showEditor;
    std::function<void()> showAbout;
    std::function<void()> showHistory;                // made when first asked for
    std::function<void()> showSheet;                  // likewise
    std::function<void(const forms::LogEntry&)> log;  // into the result window's logs
    std::function<THistoryForm*()> historyWindow;     // nullptr until made
    std::function<TSheetForm*()> sheetWindow;
};

class Tkiptestmain : public platform::Form, public MainWindowDesign {
public:
    Tkiptestmain(forms::OpenDocument& document, forms::QuizRound& round, StudyRecorder& history,
                 QuizLinks links);
    ~Tkiptestmain() override;

    // Handlers.
    void BitBtn1Click() override;
    void FormCreate();
    void BitBtn3Click() override;
    void Btn1Click() override;
    void Btn2Click() override;
    void Btn3Click() override;
    void Btn4Click() override;
    void FormClose();
    void Close1Click() override;
    void N101Click() override;
    void N201Click() override;
    void N301Click() override;
    void N401Click() override;
    void N501Click() override;
    void BitBtn4Click() override;
    void Timer1Timer() override;
    void About1Click() override;
    void Help1Click() override;
    void All1Click() override;
    void N1Click() override;
    void N2Click() override;
    void N3Click() override;
    void Label8Click() override;
    void gotokirokuClick() override;
    void zenkirokuClick() override;
    void gotosaishutsudaiClick() override;
    void nigateClick() override;
    void kyounofukushuClick() override;
    void gakushukirokuClick() override;
    void kirokuwonokosuClick() override;
    void mondaiyoshiClick() override;

    // Read access for tests.
    questions::LineList* GetBank() const { return document_.Lines(); }
    int32_t GetCurrentLine() const { return round_.CurrentLine; }
    const questions::FilePath& GetBankFileName() const { return document_.File(); }
    int32_t GetCorrectPercent() const { return round_.CorrectPercent; }
    int32_t GetAnsweredCount() const { return round_.AnsweredCount; }
    int32_t GetCorrectCount() const { return round_.CorrectCount; }
    int32_t GetQuestionsPerRound() const { return round_.QuestionsPerRound; }
    int32_t GetPoolLineCount() const { return round_.PoolLineCount; }
    int32_t GetPoolRecordCount() const { return round_.PoolRecordCount; }
    int32_t GetPickIndex() const { return round_.PickIndex; }
    int32_t GetRoundOver() const { return round_.RoundOver; }
    int32_t GetTickCount() const { return round_.TickCount; }
    int32_t GetTimeLimit() const { return round_.TimeLimit; }
    int32_t GetRecordAll() const { return round_.RecordAll; }
    int32_t GetEntryCount() const { return round_.EntryCount; }
    int32_t GetFontSizeSetting() const { return round_.FontSizeSetting; }
    const platform::Bytes& GetFontNameSetting() const { return round_.FontNameSetting; }
    const platform::Bytes& GetCorrectText() const { return round_.CorrectText; }
    const platform::Bytes& GetAnsweredText() const { return round_.AnsweredText; }

    // The study history of every answer, and its window (made when first opened).
    StudyRecorder& History() { return history_; }
    THistoryForm* HistoryWindow() const { return links_.historyWindow(); }
    // The question sheet dialog (made when first opened).
    TSheetForm* SheetWindow() const { return links_.sheetWindow(); }
    // The weakest round is on offer when the loaded file has a question missed, between rounds;
    // today's review when questions of it are due.
    void OfferWeakest();

    // A question file named on the command line: loaded exactly as a confirmed Load would.
    void OpenFile(const questions::FilePath& path);
    // The files loaded last (ファイル → 最近使ったファイル).
    forms::RecentFiles& Recent() { return recent_; }

private:
    void LoadChosenFile();
    // The editor read another file into the lines the quiz holds.
    void EditorLoaded();
    void ShowQuestion();
    void MarkCorrect();
    void MarkWrong();
    void NextQuestion();
    void EndRound();
    void LockAnswers();
    void AnswerClick(platform::Button& button);
    void AppendEntry(forms::LogEntry::Verdict verdict);  // one entry of the two logs
    void SetQuestionsPerRound(int32_t minLines, int32_t perRound);
    void SetRecordAll(int32_t all);  // 1: every question goes into the logs, 0: the misses
    void TimeOut();
    void NewRound();       // a new round over the list the round plays over
    void OfferMistakes();  // the mistakes command is on offer when there are some to set
    void StartReplay();    // a round of the records the mistakes round holds
    // `item` chosen: a round of its records from the history (the weakest, today's review).
    void StartHistoryRound(const platform::MenuItem& item, questions::RoundKind kind);
    // The verdict goes into the study history; what goes wrong there is told after the
    // question has moved on.
    void RecordVerdict(questions::Verdict verdict, const std::optional<std::string>& chosen);

    forms::OpenDocument& document_;
    forms::QuizRound& round_;
    StudyRecorder& history_;
    QuizLinks links_;
    forms::RoundOffers offers_{
        {gotosaishutsudai, nigate, kyounofukushu, saikin, mondaiyoshi}, document_, round_, history_};
    // A file chosen from the list loads as a confirmed Load does.
    forms::RecentFiles recent_{saikin, [this](const questions::FilePath& path) {
                                   if (document_.MayReplace()) OpenFile(path);
                               }};
    int loadedHook_ = 0;
};

extern Tkiptestmain* kiptestmain;
