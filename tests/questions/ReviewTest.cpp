// Today's review, the rules (no store): local days in more than one time zone, one answer
// folded into a question's figures and schedule, what an answer tells of the model's
// predictions, the forecast, the percents, and the order and size of a review round.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "questions/Fsrs.h"
#include "questions/Review.h"
#include "questions/StudyHistory.h"
#include "support/Environment.h"

using namespace questions;

namespace {

Schedule Known(double stability, int64_t lastDay) {
    Schedule s;
    s.known = true;
    s.state = {stability, 5};
    s.lastDay = lastDay;
    s.due = lastDay + IntervalDays(stability);
    return s;
}

std::vector<int32_t> Orders(const std::vector<DueRecord>& due) {
    std::vector<int32_t> o;
    for (const auto& d : due) o.push_back(d.order);
    return o;
}

const int64_t kJan1 = DayNumber(2026, 1, 1);

}  // namespace

TEST(ReviewDays, TheLocalCalendarDayOfAMoment) {
    {
        TimeZone utc("UTC");
        EXPECT_EQ(LocalDayNumber(std::string_view("2026-01-01T23:30:00Z")), kJan1);
        EXPECT_EQ(LocalDayNumber(int64_t{1767310200}), kJan1);  // the same moment
        EXPECT_EQ(LocalDay("2026-01-01T23:30:00Z"), "2026/01/01");
        EXPECT_EQ(LocalMinute("2026-01-01T23:30:00Z"), "2026/01/01 23:30");
    }
    {
        // Nine hours ahead: already the 2nd.
        TimeZone tokyo("Asia/Tokyo");
        EXPECT_EQ(LocalDayNumber(std::string_view("2026-01-01T23:30:00Z")), kJan1 + 1);
        EXPECT_EQ(LocalDayNumber(std::string_view("2026-01-01T14:59:59Z")), kJan1);
        EXPECT_EQ(LocalDayNumber(std::string_view("2026-01-01T15:00:00Z")), kJan1 + 1);
        EXPECT_EQ(LocalDay("2026-01-01T23:30:00Z"), "2026/01/02");
        EXPECT_EQ(LocalMinute("2026-01-01T23:30:00Z"), "2026/01/02 08:30");
    }
    {
        // Behind, and across a change of summer time (8 March 2026 in New York).
        TimeZone newYork("America/New_York");
        EXPECT_EQ(LocalDayNumber(std::string_view("2026-01-02T03:00:00Z")), kJan1);
        EXPECT_EQ(LocalDayNumber(std::string_view("2026-03-08T04:30:00Z")), DayNumber(2026, 3, 7));
        EXPECT_EQ(LocalDayNumber(std::string_view("2026-03-09T03:30:00Z")), DayNumber(2026, 3, 8));
    }
    // Not a stored time: no day, and the text shown as it is.
    for (const char* bad : {"t", "", "2026-01-02 03:04:05Z", "2026-01-02T03:04:05", "2026-02-30T00:00:00Z",
                            "2026-01-02T24:00:00Z", "2026-01-02T03:60:00Z", "2026-01-02T03:04:0xZ"})
        EXPECT_EQ(LocalDayNumber(std::string_view(bad)), std::nullopt) << bad;
    EXPECT_EQ(LocalDay("t"), "t");
}

TEST(ReviewFold, AnAnswerMovesTheFiguresAndTheScheduleAsTheModelSays) {
    TimeZone utc("UTC");
    QuestionStats st;
    // First answer: wrong, on 1 January.
    ReviewCheck c = FoldAnswer(st, "2026-01-01T10:00:00Z", Verdict::Wrong, 3, 10.0);
    EXPECT_FALSE(c.counted) << "a first answer predicts nothing";
    Schedule expected;
    Apply(expected, kJan1, Grade::Again);
    EXPECT_EQ(st.answers, 1);
    EXPECT_EQ(st.correct, 0);
    EXPECT_EQ(st.lastMissed, "2026-01-01T10:00:00Z");
    EXPECT_EQ(st.schedule.state.stability, expected.state.stability);
    EXPECT_EQ(st.schedule.due, expected.due);

    // The same day, right but slowly (more than half of 10 s): Hard, and no review.
    c = FoldAnswer(st, "2026-01-01T11:00:00Z", Verdict::Correct, 6, 10.0);
    EXPECT_FALSE(c.counted) << "the same day";
    Apply(expected, kJan1, Grade::Hard);
    EXPECT_EQ(st.schedule.state.stability, expected.state.stability);
    EXPECT_EQ(st.schedule.state.difficulty, expected.state.difficulty);

    // Three days later, right without a time limit: Good, a review predicted at 3 days.
    const Schedule before = st.schedule;
    c = FoldAnswer(st, "2026-01-04T08:00:00Z", Verdict::Correct, 9, std::nullopt);
    ASSERT_TRUE(c.counted);
    EXPECT_EQ(c.predicted, Retrievability(before.state.stability, 3));
    EXPECT_TRUE(c.recalled);
    Apply(expected, kJan1 + 3, Grade::Good);
    EXPECT_EQ(st.schedule.state.stability, expected.state.stability);
    EXPECT_EQ(st.schedule.lastDay, kJan1 + 3);
    EXPECT_EQ(st.lastAnswered, "2026-01-04T08:00:00Z");

    // A clock set back: the same day as far as the model goes, no review, the last day kept.
    c = FoldAnswer(st, "2025-12-30T08:00:00Z", Verdict::TimeOut, 10, 10.0);
    EXPECT_FALSE(c.counted);
    Apply(expected, kJan1 - 2, Grade::Again);
    EXPECT_EQ(st.schedule.state.stability, expected.state.stability);
    EXPECT_EQ(st.schedule.lastDay, kJan1 + 3);
    EXPECT_EQ(st.lastAnswered, "2026-01-04T08:00:00Z") << "the latest time stays";
    EXPECT_EQ(st.lastMissed, "2026-01-01T10:00:00Z");

    // A time that cannot be read counts, and leaves the schedule alone.
    const Schedule kept = st.schedule;
    c = FoldAnswer(st, "t", Verdict::Wrong, 1, 10.0);
    EXPECT_FALSE(c.counted);
    EXPECT_EQ(st.answers, 5);
    EXPECT_EQ(st.correct, 2);
    EXPECT_EQ(st.schedule.state.stability, kept.state.stability);
    EXPECT_EQ(st.schedule.due, kept.due);

    // A miss after days: a review that was not recalled.
    const Schedule beforeMiss = st.schedule;
    c = FoldAnswer(st, "2026-01-20T08:00:00Z", Verdict::Wrong, 1, 10.0);
    ASSERT_TRUE(c.counted);
    EXPECT_FALSE(c.recalled);
    EXPECT_EQ(c.predicted, Retrievability(beforeMiss.state.stability, 16));
}

TEST(ReviewFold, PercentsAndTheCalibrationAddUp) {
    EXPECT_EQ(PercentDown(0), 0);
    EXPECT_EQ(PercentDown(-1), 0);
    EXPECT_EQ(PercentDown(0.29), 29) << "0.29 is a hair under in binary";
    EXPECT_EQ(PercentDown(0.8899), 88);
    EXPECT_EQ(PercentDown(0.9), 90);
    EXPECT_EQ(PercentDown(1), 100);
    Calibration c;
    EXPECT_EQ(c.PredictedPercent(), 0);
    EXPECT_EQ(c.ActualPercent(), 0);
    c.Add(ReviewCheck{true, 0.9, true});
    c.Add(ReviewCheck{true, 0.86, false});
    c.Add(ReviewCheck{false, 0.5, true});  // not a review
    c.Add(ReviewCheck{true, 0.88, true});
    EXPECT_EQ(c.reviews, 3);
    EXPECT_EQ(c.recalled, 2);
    EXPECT_EQ(c.PredictedPercent(), 88);
    EXPECT_EQ(c.ActualPercent(), 66);
}

TEST(ReviewPlan, ForecastCountsTodayTomorrowAndTheWeek) {
    const int64_t today = kJan1 + 10;
    Forecast f;
    for (int64_t due : {today - 3, today, today + 1, today + 1, today + 6, today + 7, today + 30}) {
        Schedule s = Known(1, due - 1);
        s.due = due;
        f.Add(s, today);
    }
    f.Add(Schedule(), today);  // never answered
    EXPECT_EQ(f.today, 2);
    EXPECT_EQ(f.tomorrow, 2);
    EXPECT_EQ(f.week, 5) << "today's (overdue too) and the six days after";
}

TEST(ReviewPlan, LowestRecallFirstThenEarliestDueThenFileOrder) {
    const int64_t today = kJan1 + 20;
    std::vector<DueRecord> due = {
        {0, Known(2, today - 2)},  // R at 2 days of stability 2
        {1, Known(1, today - 5)},  // the lowest recall
        {2, Known(2, today - 2)},  // as 0, due the same day: file order
        {3, Known(30, today - 9)}, {4, Known(2, today - 2)},
    };
    due[4].schedule.due = due[0].schedule.due - 1;  // the same recall, due a day earlier
    // Check the premises: recall ranks 1 < {0, 2, 4} < 3.
    ASSERT_LT(RetrievabilityOn(due[1].schedule, today), RetrievabilityOn(due[0].schedule, today));
    ASSERT_LT(RetrievabilityOn(due[0].schedule, today), RetrievabilityOn(due[3].schedule, today));
    ASSERT_EQ(RetrievabilityOn(due[0].schedule, today), RetrievabilityOn(due[4].schedule, today));

    std::vector<DueRecord> sorted = due;
    SortForReview(sorted, today);
    EXPECT_EQ(Orders(sorted), (std::vector<int32_t>{1, 4, 0, 2, 3}));
    EXPECT_EQ(Orders(ReviewRound(due, today, 2)), (std::vector<int32_t>{1, 4}));
    EXPECT_EQ(Orders(ReviewRound(due, today, 0)).size(), 5u) << "All: every one";
    EXPECT_EQ(Orders(ReviewRound(due, today, 10)).size(), 5u) << "fewer when fewer are due";
    EXPECT_TRUE(ReviewRound({}, today, 10).empty());
}
