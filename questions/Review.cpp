/*
 * Turns answers into figures, schedules and review rounds. FoldAnswer updates one question's stats
 * and hands back a ReviewCheck, which Calibration sums to set predicted against actual recall;
 * Forecast and ReviewRound work from schedules, with days as whole day numbers.
 */
#include "questions/Review.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>

#include "questions/QuestionFile.h"

namespace questions {

int32_t PercentDown(double share) {
    // The negated test also catches NaN, which gives 0.
    if (!(share > 0)) return 0;
    // A hair above the product, so that a share of exactly 0.29 (0.28999... in binary) is 29.
    return static_cast<int32_t>(std::floor(std::min(share, 1.0) * 100 + 1e-9));
}

void Calibration::Add(const ReviewCheck& r) {
    if (!r.counted) return;
    ++reviews;
    predicted += r.predicted;
    recalled += r.recalled ? 1 : 0;
}

void Calibration::Add(const Calibration& c) {
    reviews += c.reviews;
    predicted += c.predicted;
    recalled += c.recalled;
}

int32_t Calibration::PredictedPercent() const {
    return reviews > 0 ? PercentDown(predicted / static_cast<double>(reviews)) : 0;
}

int32_t Calibration::ActualPercent() const { return RatePercent(recalled, reviews); }

ReviewCheck FoldAnswer(QuestionStats& st, std::string_view at, Verdict verdict, double seconds,
                       std::optional<double> timeLimit) {
    // The counts and times as the store's SQL counts them (README): max() of texts.
    ++st.answers;
    if (verdict == Verdict::Correct) ++st.correct;
    // Times compare as text and only move forward, so folding an older answer leaves the later
    // time in place.
    if (std::string_view(st.lastAnswered) < at) st.lastAnswered = at;
    if (verdict != Verdict::Correct && std::string_view(st.lastMissed) < at) st.lastMissed = at;

    ReviewCheck check;
    const std::optional<int64_t> day = LocalDayNumber(at);
    if (!day) return check;
    const Grade grade = GradeOf(verdict, seconds, timeLimit);
    Schedule& s = st.schedule;
    // The check has to come before Apply, which moves the schedule it reads. With lastDay 10, an
    // answer on day 10 or earlier is not counted but still reaches Apply.
    if (s.known && *day > s.lastDay) {
        check.counted = true;
        check.predicted = Retrievability(s.state.stability, *day - s.lastDay);
        check.recalled = grade != Grade::Again;
    }
    Apply(s, *day, grade);
    return check;
}

void Forecast::Add(const Schedule& s, int64_t day) {
    if (!s.known) return;
    // The buckets overlap: for day 10, a due day of 11 counts in tomorrow and week, and 16 is the
    // last in week.
    if (s.due <= day) ++today;
    if (s.due == day + 1) ++tomorrow;
    if (s.due <= day + 6) ++week;
}

void SortForReview(std::vector<DueRecord>& due, int64_t today) {
    // The index ends each key: it breaks full ties by input position and leads back to the record.
    std::vector<std::tuple<double, int64_t, int32_t, size_t>> keys;
    keys.reserve(due.size());
    for (size_t i = 0; i < due.size(); ++i)
        keys.emplace_back(RetrievabilityOn(due[i].schedule, today), due[i].schedule.due, due[i].order, i);
    std::sort(keys.begin(), keys.end());
    std::vector<DueRecord> sorted;
    sorted.reserve(due.size());
    for (const auto& k : keys) sorted.push_back(due[std::get<3>(k)]);
    due = std::move(sorted);
}

std::vector<DueRecord> ReviewRound(std::vector<DueRecord> due, int64_t today, int32_t perRound) {
    SortForReview(due, today);
    if (perRound > 0 && due.size() > static_cast<size_t>(perRound)) due.resize(static_cast<size_t>(perRound));
    return due;
}

}  // namespace questions
