#include "questions/Review.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>

#include "questions/Cp932.h"
#include "questions/HistoryStore.h"
#include "questions/LineList.h"
#include "questions/QuestionFile.h"

namespace questions {

int32_t PercentDown(double share) {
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
    if (std::string_view(st.lastAnswered) < at) st.lastAnswered = at;
    if (verdict != Verdict::Correct && std::string_view(st.lastMissed) < at) st.lastMissed = at;

    ReviewCheck check;
    const std::optional<int64_t> day = LocalDayNumber(at);
    if (!day) return check;
    const Grade grade = GradeOf(verdict, seconds, timeLimit);
    Schedule& s = st.schedule;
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
    if (s.due <= day) ++today;
    if (s.due == day + 1) ++tomorrow;
    if (s.due <= day + 6) ++week;
}

void SortForReview(std::vector<DueRecord>& due, int64_t today) {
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

namespace {
uint64_t keyHash(std::string_view question, std::string_view correct) {
    const uint64_t q = std::hash<std::string_view>()(question);
    const uint64_t c = std::hash<std::string_view>()(correct);
    return q ^ (c + 0x9E3779B97F4A7C15ULL + (q << 6) + (q >> 2));
}

// A due question in the file's own bytes, found again by its hash.
struct Wanted {
    uint64_t hash;
    std::string question, correct;  // CP932
    Schedule schedule;
};
}  // namespace

std::vector<DueRecord> DueRecords(const LineList& lines, HistoryStore& store, int64_t lastDay) {
    // The due questions are fewer than the file's records, or at most as many: they are
    // turned into the file's bytes, rather than every record into UTF-8, and put in a table
    // of their hashes (open addressing, twice as many slots as questions) so that each
    // record costs one look, most often at one slot.
    std::vector<Wanted> wanted;
    store.ForEachDue(lastDay, [&](std::string_view question, std::string_view correct, const Schedule& s) {
        size_t unmapped = 0;
        Wanted w{0, utf8ToCp932(question, unmapped), utf8ToCp932(correct, unmapped), s};
        // A text the file's code cannot hold is in no record of a file.
        if (unmapped > 0) return;
        w.hash = keyHash(w.question, w.correct);
        wanted.push_back(std::move(w));
    });
    std::vector<DueRecord> due;
    if (wanted.empty()) return due;
    size_t slots = 16;
    while (slots < wanted.size() * 2) slots *= 2;
    const size_t mask = slots - 1;
    constexpr uint32_t kEmpty = UINT32_MAX;
    std::vector<uint32_t> table(slots, kEmpty);
    for (uint32_t i = 0; i < wanted.size(); ++i) {
        size_t at = wanted[i].hash & mask;
        while (table[at] != kEmpty) at = (at + 1) & mask;
        table[at] = i;
    }
    int32_t order = 0;
    for (int32_t i = kFirstRecordLine; i + kRecordLineCount <= lines.Count();
         i += kRecordLineCount, ++order) {
        const std::string question = lines.Get(i + kQuestionOffset);
        const std::string correct = lines.Get(i + kCorrectOffset);
        const uint64_t h = keyHash(question, correct);
        for (size_t at = h & mask; table[at] != kEmpty; at = (at + 1) & mask) {
            const Wanted& w = wanted[table[at]];
            if (w.hash == h && w.question == question && w.correct == correct) {
                due.push_back({order, w.schedule});
                break;
            }
        }
    }
    return due;
}

}  // namespace questions
