#pragma once
// The spaced-review memory model: FSRS-6 with its published default weights, a desired
// retention of 0.90, same-day (short-term) stability and no fuzz. Each question's answers,
// one a day or several, are folded into a memory state (stability in days, difficulty 1..10)
// from which come the next interval, the due day and today's chance of recall.
//
// The formulas, their order of operations, clamps and 8-decimal roundings follow ts-fsrs, the
// model's reference implementation, so that the states agree with it to the last decimal it
// keeps. Days are whole local calendar days, counted from 1970-01-01; which day a moment
// falls on is the caller's business (it needs the time zone).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "questions/Verdict.h"

namespace questions {

// The model's 21 weights, w0 .. w20 as FSRS-6 numbers them.
inline constexpr int kWeightCount = 21;
using Weights = std::array<double, kWeightCount>;
// The published defaults: the weights the schedules are folded with.
inline constexpr Weights kDefaultWeights = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                            0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                            1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};

// The model's ratings; Easy (4) is never given.
enum class Grade { Again = 1, Hard = 2, Good = 3 };

// A wrong answer or a time-out is Again; a correct one after more than half the question's
// time is Hard, any other correct one Good. Without a time limit (none, or 0 or less) a
// correct answer is Good.
Grade GradeOf(Verdict v, double seconds, std::optional<double> timeLimit);

// The model's bounds: stability in days, difficulty.
inline constexpr double kMinStability = 0.001;
inline constexpr double kMaxStability = 36500;
inline constexpr double kMinDifficulty = 1;
inline constexpr double kMaxDifficulty = 10;
inline constexpr int64_t kMaxIntervalDays = 36500;

struct MemoryState {
    double stability = 0;
    double difficulty = 0;
};

// The state after a question's first answer.
MemoryState InitialState(Grade g);
// The state after a later answer `elapsedDays` whole days after the one before (0: the same
// day, which takes the short-term formula; less than 0 counts as 0). A state outside the
// bounds (one read from elsewhere) is brought within them first.
MemoryState NextState(MemoryState s, int64_t elapsedDays, Grade g);
// The forgetting curve: the chance of recall `elapsedDays` after the last answer (less than
// 0 counts as 0). 0 for a stability of 0 or less: nothing is remembered.
double Retrievability(double stability, int64_t elapsedDays);
// Days until recall falls to the desired retention, rounded, 1 .. kMaxIntervalDays.
int64_t IntervalDays(double stability);

// A question's schedule, folded answer by answer.
struct Schedule {
    bool known = false;  // answered at least once
    MemoryState state;
    int64_t lastDay = 0;  // the latest day it was answered on
    int64_t due = 0;      // lastDay + IntervalDays(state.stability)
};

// Folds in an answer given on `day`. An answer dated before the last one (a clock set
// wrong) counts as given the same day, and the last day stays the later one.
void Apply(Schedule& s, int64_t day, Grade g);
// Due for review on `today`; a question never answered is not.
bool IsDue(const Schedule& s, int64_t today);
// The chance of recall on `today`; 0 for a question never answered.
double RetrievabilityOn(const Schedule& s, int64_t today);

// Local dates as the store keeps them, "2026-01-02", and day numbers (days since 1970-01-01,
// proleptic Gregorian calendar).
int64_t DayNumber(int year, int month, int day);
// Exactly "YYYY-MM-DD" naming a real date; none otherwise.
std::optional<int64_t> ParseDay(std::string_view yyyyMmDd);
// "2026-01-02".
std::string DayText(int64_t day);
// "2026/01/02", as the windows show a day.
std::string DisplayDayText(int64_t day);

}  // namespace questions
