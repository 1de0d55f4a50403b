#pragma once
// The quiz's round: its figures and its steps, apart from the main window's controls and
// timer. The main window runs the steps in its handlers, between its reads of the lines and
// its writes to the controls; the result window and the question sheet read the figures here.
//
// The round plays over the open document's lines, or during a round of missed (weakest,
// due) records over that round's own list (MistakesRound.h).
#include <cstdint>
#include <string>

#include "forms/MistakesRound.h"
#include "forms/OpenDocument.h"
#include "platform/Text.h"
#include "questions/LineList.h"
#include "questions/Random.h"

namespace forms {

class QuizRound {
public:
    explicit QuizRound(OpenDocument& document) : document_(document) {}
    QuizRound(const QuizRound&) = delete;
    QuizRound& operator=(const QuizRound&) = delete;

    // The list the round plays over, and how many questions the round sets.
    questions::LineList& Lines() { return Mistakes.Replaying() ? Mistakes.Lines() : *document_.Lines(); }
    const questions::LineList& Lines() const {
        return Mistakes.Replaying() ? Mistakes.Lines() : *document_.Lines();
    }
    int32_t RoundSize() const { return Mistakes.Replaying() ? Mistakes.Size() : QuestionsPerRound; }
    // Lines of the question on show, read from the list each time.
    std::string CorrectAnswer() const;
    std::string Question() const;
    std::string Hint() const;

    // From a question on show until the round's end, over a loaded file.
    bool Runs() const;
    bool BetweenRounds() const { return RoundOver != 0 || AnsweredCount < 0; }

    // A file was loaded into `lineCount` lines: the figures start afresh, no round under way.
    void FileLoaded(int32_t lineCount);
    // A round begins over the list it plays over: its pool is all of it.
    void Begin();
    // The figures the question area and the score show, brought up to date.
    void Count();
    // A record drawn from the pool: it is the question on show.
    void Draw(questions::Random& random);
    // The list's seven-line records made six-line ones; the pool is all of it again.
    void ConvertSevenLineRecords();
    // The finished record leaves the pool for the end of the list, its lines in order.
    void Advance();

    // The title the menu bar shows: the loaded file's, or the program's before any load.
    platform::Bytes Title = "KipKipTest";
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
    int32_t CurrentLine = 0;
    int32_t CorrectPercent = 0;
    int32_t AnsweredCount = 0;
    int32_t RecordAll = 0;
    int32_t EntryCount = 0;
    MistakesRound Mistakes;

private:
    OpenDocument& document_;
};

}  // namespace forms
