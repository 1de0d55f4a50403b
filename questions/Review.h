#pragma once
// Today's review: the rules around the memory model (Fsrs.h) that the store and the windows
// share. How one answer moves a question's figures and schedule (the same step whether it is
// being recorded or folded again from the stored answers), what it tells of the model's
// predictions, which of a file's records are due and in which order a round takes them, and
// how many fall due in the coming days. Plain C++: the store keeps what is decided here.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "questions/Fsrs.h"
#include "questions/StudyHistory.h"

namespace questions {

// A share (0 to 1) in whole percent, rounded down as RatePercent rounds.
int32_t PercentDown(double share);

// What one answer tells of the model's predictions. An answer to a question that had a state,
// given at least a day after the latest answer before it, is a review: the model predicted
// recall with the forgetting curve at those days, and the answer recalled it unless it was
// Again (wrong or timed out). Other answers (a first one, a second one the same day) tell
// nothing.
struct ReviewCheck {
    bool counted = false;
    double predicted = 0;
    bool recalled = false;
};

// Reviews added up: their count, their predicted recall summed, how many recalled.
struct Calibration {
    int64_t reviews = 0;
    double predicted = 0;
    int64_t recalled = 0;
    void Add(const ReviewCheck& r);
    void Add(const Calibration& c);
    int32_t PredictedPercent() const;  // the mean prediction, rounded down; 0 for none
    int32_t ActualPercent() const;     // the share recalled, rounded down; 0 for none
};

// One answer folded into a question's figures: its counts and times, and its schedule with
// the answer's local day (StudyHistory.h) and grade (GradeOf). An answer whose time cannot be
// read counts, but leaves the schedule as it was. Returns what the answer tells of the
// model's predictions, from the schedule before it.
ReviewCheck FoldAnswer(QuestionStats& stats, std::string_view answeredAt, Verdict verdict, double seconds,
                       std::optional<double> timeLimit);

// How many questions are due on `today` (overdue ones included), on the day after, and on
// the seven days from today (today's and overdue ones included).
struct Forecast {
    int64_t today = 0;
    int64_t tomorrow = 0;
    int64_t week = 0;
    void Add(const Schedule& s, int64_t today);
};

// A record of a file whose question is due, with its place in the file (0 for the first
// record) and its schedule.
struct DueRecord {
    int32_t order = 0;
    Schedule schedule;
};

// The order of today's review: the lowest chance of recall today first; between equal
// chances the earliest due day, then file order.
void SortForReview(std::vector<DueRecord>& due, int64_t today);
// Today's review round: `due` sorted for review, cut to `perRound` (0 or less: all of them).
std::vector<DueRecord> ReviewRound(std::vector<DueRecord> due, int64_t today, int32_t perRound);

}  // namespace questions
