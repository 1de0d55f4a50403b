/*
 * Keeps a round's figures and picks its questions from a pool at the front of the list. Begin
 * makes the whole list the pool; Count, Draw and Advance then repeat for each question. Count has
 * to run between Advance and Draw, as it works out the PoolRecordCount that Draw relies on.
 */
#include "forms/QuizRound.h"

#include "questions/Decimal.h"
#include "questions/QuestionFile.h"

namespace forms {

std::string QuizRound::CorrectAnswer() const { return Lines().Get(CurrentLine + questions::kCorrectOffset); }
std::string QuizRound::Question() const { return Lines().Get(CurrentLine + questions::kQuestionOffset); }
std::string QuizRound::Hint() const { return Lines().Get(CurrentLine + questions::kHintOffset); }

// AnsweredCount is 0 even before any load, so the file name is tested as well.
bool QuizRound::Runs() const { return !document_.File().empty() && RoundOver == 0 && AnsweredCount >= 0; }

void QuizRound::FileLoaded(int32_t lineCount) {
    RoundOver = 0;
    CurrentLine = questions::kFirstRecordLine;
    CorrectText = "0";
    AnsweredText = "0";
    QuestionsPerRound = 10;
    CorrectCount = 0;
    // Below zero means loaded but not begun; Begin makes it 0.
    AnsweredCount = -1;
    TickCount = 0;
    PoolLineCount = lineCount;
}

void QuizRound::Begin() {
    CurrentLine = questions::kFirstRecordLine;
    CorrectCount = 0;
    AnsweredCount = 0;
    PoolLineCount = Lines().Count();
}

void QuizRound::Count() {
    CorrectText = questions::DecimalText(CorrectCount);
    AnsweredText = questions::DecimalText(AnsweredCount);
    PoolRecordCount = questions::RecordCount(PoolLineCount);
    // Widened so the product cannot overflow, and rounded down: 2 of 3 gives 66. With nothing
    // answered the former percentage stays.
    if (AnsweredCount > 0) CorrectPercent = static_cast<int32_t>(int64_t{CorrectCount} * 100 / AnsweredCount);
}

void QuizRound::Draw(questions::Random& random) {
    // The random value is never negative, so the remainder is not either, even for a
    // negative pool count.
    PickIndex = PoolRecordCount != 0 ? random.Next() % PoolRecordCount : 0;
    CurrentLine = questions::kFirstRecordLine + PickIndex * questions::kRecordLineCount;
    // A record that would run past the pool's end is swapped for the first one.
    if (CurrentLine + questions::kRecordLineCount > PoolLineCount) CurrentLine = questions::kFirstRecordLine;
}

void QuizRound::ConvertSevenLineRecords() {
    questions::LineList& lines = *document_.Lines();
    questions::ConvertSevenLineRecords(lines, CurrentLine);
    CurrentLine = questions::kFirstRecordLine;
    PoolLineCount = lines.Count();
}

void QuizRound::Advance() {
    questions::MoveRecordToEnd(Lines(), CurrentLine);
    ++AnsweredCount;
    // The moved record now lies behind the pool's end, so Draw cannot pick it again this round.
    PoolLineCount -= questions::kRecordLineCount;
    TickCount = 0;
}

}  // namespace forms
