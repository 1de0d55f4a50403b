#pragma once
// A question sheet for paper: which questions, in which order, their choices labelled
// ア イ ウ エ, and the answer key. Only what goes on the sheet is decided here; how it is laid
// out on pages is the printing code's business.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "questions/LineList.h"
#include "questions/QuestionFile.h"
#include "questions/Random.h"

namespace questions {

// A record's six lines: hint, question, correct answer, three wrong answers.
using SheetRecord = std::array<std::string, kRecordLineCount>;

enum class SheetQuestions {
    All,      // every record of the file, in the list's order
    Round,    // as many as a round sets, drawn as a round draws them
    Weakest,  // the records the weakest round takes, in its order
};
enum class SheetChoices {
    AsInFile,  // the correct answer first, then the three wrong ones
    Turned,    // turned as a round turns them on the buttons
};

struct SheetOptions {
    SheetQuestions questions = SheetQuestions::All;
    SheetChoices choices = SheetChoices::AsInFile;
    bool withKey = true;
    bool withHints = false;
};

// A sheet holds at most this many questions: beyond it the pages run into the thousands and
// the making into minutes.
constexpr int32_t kSheetLimit = 10000;

struct SheetQuestion {
    std::vector<std::string> lines;      // the question, broken at "/" as the quiz shows it
    std::string hint;                    // empty when the sheet carries no hints
    std::array<std::string, 4> choices;  // in printed order, labelled ChoiceLetter(0..3)
    int32_t correct = 0;                 // which of them is the correct answer
};

struct QuestionSheet {
    std::string title;
    std::string face;  // the face the questions are printed in (one of KnownFaces)
    std::vector<SheetQuestion> questions;
    bool withKey = true;
    bool withHints = false;
    // How many questions the choice asked for; more than the sheet holds when it was cut
    // to kSheetLimit.
    int32_t asked = 0;
};

// The letter of choice `i` (0 to 3) as CP932: ア, イ, ウ, エ.
const std::string& ChoiceLetter(int32_t i);

// The question line broken where the quiz breaks it on screen: at every "/" that is a
// character of its own. A lead byte takes the byte after it along, so a "/" right after
// one belongs to that character.
std::vector<std::string> SplitQuestionLine(const std::string& line);

// Every whole record of the list, in order; a short group at the end is left out, as the
// quiz never sets it.
std::vector<SheetRecord> SheetRecords(const LineList& list);

// How many questions the choice asks for from `records` records: all of them, or for Round
// as many as a round sets (`perRound`) and never one twice. The sheet holds at most
// kSheetLimit of them.
int32_t SheetSize(SheetQuestions questions, int32_t records, int32_t perRound);

// The sheet. `records` are the file's records for All and Round, the weakest round's for
// Weakest; `header` gives the title and the face. Round draws from `random` as a round draws
// its questions from the list: the pick is the next value modulo the records left, the
// picked record leaves the pool and the others keep their order, and the pick turns the
// choices. Turned choices of All and Weakest are turned by a draw of their own.
QuestionSheet MakeQuestionSheet(const LineList& header, const std::vector<SheetRecord>& records,
                                const SheetOptions& options, int32_t perRound, Random& random);

}  // namespace questions
