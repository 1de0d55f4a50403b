// The memory model over random answer histories: several questions answered in turn, gaps of
// 0 to 100,000 days and clocks that go back. After every answer the state is finite and
// within the model's bounds, the interval is 1 to 36,500 days and the due day follows from
// it; a correct answer never lowers the stability and a miss after a gap never raises it.
// At the end each question's whole list, rebuilt from the model's single steps, gives the
// same schedule as the answers folded in turn.
//
// Input, four bytes an answer: question (low 2 bits) and grade (next 2 bits, 3 read as
// Good) and whether the clock goes back (bit 4); then a little-endian count of days
// (0 .. 100,000).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "questions/Fsrs.h"

using namespace questions;

namespace {

constexpr int kQuestions = 4;

struct Answer {
    int64_t day;
    Grade grade;
};

void Check(bool ok) {
    if (!ok) abort();
}

void CheckSchedule(const Schedule& s) {
    const double st = s.state.stability;
    const double d = s.state.difficulty;
    Check(s.known);
    Check(std::isfinite(st) && std::isfinite(d));
    Check(st >= kMinStability && st <= kMaxStability);
    Check(d >= kMinDifficulty && d <= kMaxDifficulty);
    const int64_t interval = IntervalDays(st);
    Check(interval >= 1 && interval <= kMaxIntervalDays);
    Check(s.due == s.lastDay + interval);
    Check(!IsDue(s, s.due - 1) && IsDue(s, s.due));
    const double r = RetrievabilityOn(s, s.due);
    Check(std::isfinite(r) && r > 0 && r <= 1);
}

// The fold written out from the single steps: the first answer starts the state, each later
// one moves it by the whole days since the latest day so far (none when the clock went back).
Schedule Rebuild(const std::vector<Answer>& answers) {
    Schedule s;
    for (const Answer& a : answers) {
        if (!s.known) {
            s.state = InitialState(a.grade);
            s.lastDay = a.day;
            s.known = true;
        } else {
            const int64_t elapsed = a.day > s.lastDay ? a.day - s.lastDay : 0;
            s.state = NextState(s.state, elapsed, a.grade);
            if (a.day > s.lastDay) s.lastDay = a.day;
        }
    }
    if (s.known) s.due = s.lastDay + IntervalDays(s.state.stability);
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Schedule schedules[kQuestions];
    std::vector<Answer> answers[kQuestions];
    int64_t clocks[kQuestions];
    for (int q = 0; q < kQuestions; ++q) clocks[q] = 20455 + 1000 * q;

    for (size_t i = 0; i + 4 <= size; i += 4) {
        const int q = data[i] & 3;
        const int g = (data[i] >> 2) & 3;
        const Grade grade = g == 0 ? Grade::Again : g == 1 ? Grade::Hard : Grade::Good;
        const bool back = (data[i] & 16) != 0;
        const int64_t days = (data[i + 1] | data[i + 2] << 8 | data[i + 3] << 16) % 100001;
        clocks[q] += back ? -days : days;

        Schedule& s = schedules[q];
        const Schedule before = s;
        Apply(s, clocks[q], grade);
        answers[q].push_back({clocks[q], grade});
        CheckSchedule(s);
        if (before.known) {
            Check(s.lastDay == (clocks[q] > before.lastDay ? clocks[q] : before.lastDay));
            // The reference keeps 8 decimals, so a state equal in value may come back a
            // rounding step lower.
            if (grade != Grade::Again) Check(s.state.stability >= before.state.stability - 1e-8);
            if (grade == Grade::Again && clocks[q] > before.lastDay)
                Check(s.state.stability <= before.state.stability);
        } else {
            Check(s.lastDay == clocks[q]);
        }
    }

    for (int q = 0; q < kQuestions; ++q) {
        const Schedule rebuilt = Rebuild(answers[q]);
        Schedule refolded;
        for (const Answer& a : answers[q]) Apply(refolded, a.day, a.grade);
        for (const Schedule& other : {rebuilt, refolded}) {
            Check(other.known == schedules[q].known);
            Check(other.state.stability == schedules[q].state.stability);
            Check(other.state.difficulty == schedules[q].state.difficulty);
            Check(other.lastDay == schedules[q].lastDay);
            Check(other.due == schedules[q].due);
        }
    }
    return 0;
}
