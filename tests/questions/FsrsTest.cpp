// The memory model against a table computed once with its reference implementation (ts-fsrs,
// see data/fsrs_reference.js): answer histories folded one by one, single steps from states
// at the model's bounds, the forgetting curve and the intervals. Then the program's own
// rules around it: grading an answer, clocks set wrong, what is due today, and the dates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "questions/Fsrs.h"

using namespace questions;

namespace {

// One answer of a history. The day and grade go into Apply; the other four are what the schedule
// must hold afterwards. Both day and due are day numbers, while interval is a length in days.
struct StepRow {
    int64_t day;
    int grade;
    double stability, difficulty;
    int64_t interval, due;
};
// One step on its own: a state, the days since the last answer and a grade, then the state
// expected after it. No calendar day is involved.
struct NextRow {
    double stability, difficulty;
    int64_t elapsed;
    int grade;
    double nextStability, nextDifficulty;
};
struct CurveRow {
    double stability;
    int64_t elapsed;
    double retrievability;
};
struct IntervalRow {
    double stability;
    int64_t days;
};

struct ReferenceTable {
    std::vector<std::pair<std::string, std::vector<StepRow>>> histories;  // in the table's order
    std::vector<NextRow> nexts;
    std::vector<CurveRow> curves;
    std::vector<IntervalRow> intervals;
};

// Reads the table on the first call and gives later callers the same object, so a bad row is
// reported in whichever test asks first. A file that cannot be opened only leaves the lists empty,
// which is why the tests check for that before looping.
const ReferenceTable& Reference() {
    static const ReferenceTable table = [] {
        ReferenceTable t;
        std::ifstream in(std::string(KIPTEST_TEST_DATA) + "/fsrs_reference.tsv");
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream row(line);
            std::string kind;
            row >> kind;
            if (kind == "step") {
                std::string name;
                // The braces matter: once one extraction fails, the later ones leave their fields
                // untouched, and the row is stored before the failure is checked.
                StepRow s{};
                row >> name >> s.day >> s.grade >> s.stability >> s.difficulty >> s.interval >> s.due;
                // Only the last name is compared, so the rows of one history must stand together.
                // Names a, a, b, a would make three histories, the last starting from an empty
                // schedule.
                if (t.histories.empty() || t.histories.back().first != name)
                    t.histories.push_back({name, {}});
                t.histories.back().second.push_back(s);
            } else if (kind == "next") {
                NextRow n{};
                row >> n.stability >> n.difficulty >> n.elapsed >> n.grade >> n.nextStability >>
                    n.nextDifficulty;
                t.nexts.push_back(n);
            } else if (kind == "curve") {
                CurveRow c{};
                row >> c.stability >> c.elapsed >> c.retrievability;
                t.curves.push_back(c);
            } else if (kind == "interval") {
                IntervalRow i{};
                row >> i.stability >> i.days;
                t.intervals.push_back(i);
            } else {
                // A non-fatal failure, since the fatal ASSERT macros cannot be used in a function
                // that returns a value. Reading goes on with the next line.
                ADD_FAILURE() << "unknown row: " << line;
                continue;
            }
            // One check covers all the columns, because a failed extraction stays recorded in the
            // stream. Reaching the end of the line with the last number does not count as a
            // failure.
            if (row.fail()) ADD_FAILURE() << "unreadable row: " << line;
        }
        return t;
    }();
    return table;
}

// The reference keeps 8 decimals; a relative 1e-6 leaves room for the last bit of pow and
// exp, which differ between libraries.
void ExpectClose(double actual, double expected) { EXPECT_NEAR(actual, expected, 1e-6 * std::abs(expected)); }

// No range check here: the number must already be the value of a Grade.
Grade G(int grade) { return static_cast<Grade>(grade); }

// Both ends are allowed, so a state exactly at a bound passes.
void ExpectInBounds(const MemoryState& s) {
    EXPECT_TRUE(std::isfinite(s.stability) && std::isfinite(s.difficulty));
    EXPECT_GE(s.stability, kMinStability);
    EXPECT_LE(s.stability, kMaxStability);
    EXPECT_GE(s.difficulty, kMinDifficulty);
    EXPECT_LE(s.difficulty, kMaxDifficulty);
}

constexpr int64_t kDay = 20455;  // 2026-01-02

TEST(FsrsReference, HistoriesFoldAsTheReference) {
    const auto& histories = Reference().histories;
    // Without this a missing table would pass, as the loop would have nothing to run.
    ASSERT_FALSE(histories.empty()) << "no reference table at " << KIPTEST_TEST_DATA;
    for (const auto& [name, steps] : histories) {
        Schedule schedule;
        for (size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE(name + ", answer " + std::to_string(i + 1));
            const StepRow& s = steps[i];
            // The schedule carries over from answer to answer, so one wrong step usually shows in
            // the later answers too. The first trace that fails is the one to look at.
            Apply(schedule, s.day, G(s.grade));
            ASSERT_TRUE(schedule.known);
            ExpectClose(schedule.state.stability, s.stability);
            ExpectClose(schedule.state.difficulty, s.difficulty);
            // Checked apart from due, so that a wrong interval can be told from a wrong sum of day
            // and interval.
            EXPECT_EQ(IntervalDays(schedule.state.stability), s.interval);
            EXPECT_EQ(schedule.lastDay, s.day);
            EXPECT_EQ(schedule.due, s.due);
        }
    }
}

TEST(FsrsReference, StepsFromStatesAtTheBounds) {
    const auto& nexts = Reference().nexts;
    ASSERT_FALSE(nexts.empty());
    for (const NextRow& n : nexts) {
        SCOPED_TRACE(testing::Message() << "S " << n.stability << " D " << n.difficulty << " after "
                                        << n.elapsed << " days, grade " << n.grade);
        const MemoryState next = NextState({n.stability, n.difficulty}, n.elapsed, G(n.grade));
        ExpectClose(next.stability, n.nextStability);
        ExpectClose(next.difficulty, n.nextDifficulty);
        // Stricter than the comparisons above, whose tolerance would accept a stability slightly
        // over kMaxStability.
        ExpectInBounds(next);
    }
}

TEST(FsrsReference, ForgettingCurveAndIntervals) {
    const auto& table = Reference();
    ASSERT_FALSE(table.curves.empty());
    ASSERT_FALSE(table.intervals.empty());
    for (const CurveRow& c : table.curves) {
        SCOPED_TRACE(testing::Message() << "S " << c.stability << " after " << c.elapsed << " days");
        ExpectClose(Retrievability(c.stability, c.elapsed), c.retrievability);
    }
    for (const IntervalRow& i : table.intervals) {
        EXPECT_EQ(IntervalDays(i.stability), i.days) << "S " << i.stability;
    }
}

struct GradeCase {
    Verdict verdict;
    double seconds;
    std::optional<double> limit;
    Grade grade;
};

TEST(FsrsGrade, FromVerdictAndTime) {
    // A wrong answer or a timeout is Again whatever the time. A correct one is Hard only above
    // half the limit: 0.76 s of 1.5 s is Hard because half is 0.75. A limit of zero or less counts
    // as no limit.
    const GradeCase cases[] = {
        {Verdict::Wrong, 0.5, 10.0, Grade::Again},
        {Verdict::TimeOut, 10, 10.0, Grade::Again},
        {Verdict::Wrong, 1, std::nullopt, Grade::Again},
        {Verdict::Correct, 0, 10.0, Grade::Good},
        {Verdict::Correct, 5, 10.0, Grade::Good},  // exactly half: not more than half
        {Verdict::Correct, 5.01, 10.0, Grade::Hard},
        {Verdict::Correct, 10, 10.0, Grade::Hard},
        // Half of an odd limit is not rounded down to a whole second.
        {Verdict::Correct, 2.5, 5.0, Grade::Good},
        {Verdict::Correct, 2.75, 5.0, Grade::Hard},
        {Verdict::Correct, 0.76, 1.5, Grade::Hard},
        // No known limit: a correct answer is Good however long it took.
        {Verdict::Correct, 1000, std::nullopt, Grade::Good},
        {Verdict::Correct, 1000, 0.0, Grade::Good},
        {Verdict::Correct, 1000, -4.0, Grade::Good},
    };
    for (const GradeCase& c : cases) {
        EXPECT_EQ(GradeOf(c.verdict, c.seconds, c.limit), c.grade)
            << VerdictName(c.verdict) << " after " << c.seconds << " s of " << c.limit.value_or(-999);
    }
}

// An answer dated before the one before it counts as given that same later day.
TEST(FsrsSchedule, ClockSetBackCountsAsTheSameDay) {
    Schedule wrongClock, sameDay;
    // Brings both schedules to the same state with kDay + 30 as the last day, so that only the
    // date of the third answer differs.
    for (Schedule* s : {&wrongClock, &sameDay}) {
        Apply(*s, kDay, Grade::Good);
        Apply(*s, kDay + 30, Grade::Good);
    }
    Apply(wrongClock, kDay + 3, Grade::Hard);
    Apply(sameDay, kDay + 30, Grade::Hard);
    // Compared exactly: both schedules should go through the same arithmetic, and a tolerance
    // could hide a small difference.
    EXPECT_EQ(wrongClock.state.stability, sameDay.state.stability);
    EXPECT_EQ(wrongClock.state.difficulty, sameDay.state.difficulty);
    EXPECT_EQ(wrongClock.lastDay, kDay + 30);
    EXPECT_EQ(wrongClock.due, sameDay.due);

    // The next gap is counted from the later day, not from the one the clock gave.
    Apply(wrongClock, kDay + 40, Grade::Good);
    // Both gaps are 10 days here; counted from kDay + 3 the first would be 37.
    Apply(sameDay, kDay + 40, Grade::Good);
    EXPECT_EQ(wrongClock.state.stability, sameDay.state.stability);
    EXPECT_EQ(wrongClock.due, sameDay.due);
    // NextState itself takes a negative gap as zero, so this also holds for callers that do not go
    // through Apply.
    EXPECT_EQ(NextState(sameDay.state, -5, Grade::Again).stability,
              NextState(sameDay.state, 0, Grade::Again).stability);
}

TEST(FsrsSchedule, DueAndRecallToday) {
    Schedule never;
    // A question never answered is not due, and its recall is 0, not the 1 of one just answered.
    EXPECT_FALSE(IsDue(never, kDay));
    EXPECT_EQ(RetrievabilityOn(never, kDay), 0);

    Schedule s;
    Apply(s, kDay, Grade::Good);  // stability 2.3065: due in 2 days
    ASSERT_EQ(s.due, kDay + 2);
    EXPECT_FALSE(IsDue(s, kDay + 1));
    EXPECT_TRUE(IsDue(s, kDay + 2));
    // Once due, a question stays due until it is answered again.
    EXPECT_TRUE(IsDue(s, kDay + 500));
    EXPECT_EQ(RetrievabilityOn(s, kDay), 1);
    // Stability is the number of days after which recall is 90%. The interval of 2 days is shorter
    // than 2.3065, so recall is still just above 0.9 on the due day and below it a day later.
    ExpectClose(RetrievabilityOn(s, kDay + 2), 0.90949326);
    ExpectClose(RetrievabilityOn(s, kDay + 3), 0.88094796);
    // A clock set back before the last answer: nothing forgotten yet.
    EXPECT_EQ(RetrievabilityOn(s, kDay - 10), 1);
}

TEST(FsrsState, StatesFromElsewhereAreBroughtWithinBounds) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN needs its own case: every ordering comparison with it is false, so a clamp built on such
    // comparisons can let it through.
    const MemoryState odd[] = {{0, 0}, {-3, 20}, {nan, nan}, {inf, -inf}, {1e9, 5}, {1e-9, 0.5}};
    for (const MemoryState& s : odd) {
        for (int g = 1; g <= 3; ++g) {
            // The same day, the next day, and a gap of about 274 years.
            for (int64_t t : {0, 1, 100000}) {
                SCOPED_TRACE(testing::Message()
                             << "S " << s.stability << " D " << s.difficulty << " t " << t);
                ExpectInBounds(NextState(s, t, G(g)));
            }
        }
    }
    // Within the bounds, the same as the state at the bound.
    const MemoryState huge = NextState({1e9, 5}, 10, Grade::Good);
    const MemoryState atMax = NextState({kMaxStability, 5}, 10, Grade::Good);
    EXPECT_EQ(huge.stability, atMax.stability);
    EXPECT_EQ(huge.difficulty, atMax.difficulty);
}

TEST(FsrsDays, DayNumbersFollowTheCalendar) {
    EXPECT_EQ(DayNumber(1970, 1, 1), 0);
    // Days before 1970 are negative, where integer division that rounds toward zero would give a
    // wrong day.
    EXPECT_EQ(DayNumber(1969, 12, 31), -1);
    EXPECT_EQ(DayNumber(2026, 1, 2), kDay);
    EXPECT_EQ(DayText(kDay), "2026-01-02");
    // The form with slashes is for display only; ParseDay refuses it.
    EXPECT_EQ(DisplayDayText(kDay), "2026/01/02");
    EXPECT_EQ(DayText(-1), "1969-12-31");

    // Every day from 0000-01-01 to 9999-12-31 counted by hand, one after another.
    const int monthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The count starts from the function's own answer, so a constant offset would not show in the
    // loop alone. The fixed dates above rule that out.
    int64_t n = DayNumber(0, 1, 1);
    for (int y = 0; y <= 9999; ++y) {
        // The Gregorian rule is applied to every year, even those before that calendar existed:
        // 1900 is not a leap year, 2000 and 0 are.
        const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
        for (int m = 1; m <= 12; ++m) {
            // The condition adds as 1 or 0, giving February 29 days in a leap year.
            const int days = monthDays[m - 1] + (m == 2 && leap);
            for (int d = 1; d <= days; ++d, ++n) {
                // Fatal, because one slip would otherwise be reported again for each of the days
                // after it, out of about 3.65 million.
                ASSERT_EQ(DayNumber(y, m, d), n) << y << "-" << m << "-" << d;
                // Text both ways on a sample of days and on every month's ends.
                if (n % 89 == 0 || d == 1 || d == days) {
                    char text[32];
                    std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
                    ASSERT_EQ(DayText(n), text);
                    // ParseDay gives an optional, and an empty one never equals n, so a refused
                    // date fails here too.
                    ASSERT_EQ(ParseDay(text), n) << text;
                }
            }
        }
    }
}

TEST(FsrsDays, OnlyRealDatesParse) {
    EXPECT_EQ(ParseDay("2024-02-29"), DayNumber(2024, 2, 29));
    EXPECT_EQ(ParseDay("2000-02-29"), DayNumber(2000, 2, 29));
    // First days and months that do not exist, then wrong forms. The sign, the spaces and the
    // letter are there because common number parsers skip leading blanks, accept a plus, or stop
    // quietly at the first character that is not a digit.
    for (const char* bad : {"2026-02-29", "1900-02-29", "2026-04-31", "2026-13-01", "2026-00-10",
                            "2026-01-00", "2026-01-32", "2026-1-02", "2026/01/02", "2026-01-02T03:04:05Z",
                            " 2026-01-02", "2026-01-0 ", "+026-01-02", "2026-0a-02", "", "20260102"}) {
        EXPECT_EQ(ParseDay(bad), std::nullopt) << '"' << bad << '"';
    }
}

}  // namespace
