#pragma once
// The study history's schedule: every question's figures and memory state and every round's
// reviews, folded from the stored answers in the order they were judged with FoldAnswer (the
// very step that recording an answer takes, so a fold and the records agree to the last bit),
// and written back to question_stats and rounds; and the questions due by a day. A fold
// upgrades a version-1 database, rebuilds what the answers say once they change other than by
// recording (a file cleared, a record renamed), and holds the schedule in memory for a
// database this version may only read.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "questions/Review.h"
#include "questions/StudyHistory.h"

struct sqlite3;

namespace questions {

namespace sql {
class Statement;
}

// How far a long pass over the answers has come: `done` of `total`.
using HistoryProgress = std::function<void(int64_t done, int64_t total)>;

// The answers, folded one by one in the order they were judged.
class AnswerFold {
public:
    void Add(int64_t round, std::string_view question, std::string_view correct, std::string_view answeredAt,
             Verdict verdict, double seconds, std::optional<double> timeLimit);
    // A question's figures; nullptr when it has no answer.
    const QuestionStats* Find(std::string_view question, std::string_view correct) const;

    struct View {
        std::string_view question, correct;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(const QuestionKey& k) const { return (*this)(View{k.question, k.correct}); }
        size_t operator()(const View& k) const;
    };
    struct KeyEqual {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return std::string_view(a.question) == std::string_view(b.question) &&
                   std::string_view(a.correct) == std::string_view(b.correct);
        }
    };
    std::unordered_map<QuestionKey, QuestionStats, KeyHash, KeyEqual> questions;
    std::map<int64_t, Calibration> rounds;  // each round's reviews, by the round's id
};

namespace schedule {

// Folds the answers in the order they were judged: every one, or those of `keys` only.
// `progress`, when given, hears of the pass now and then.
void FoldAnswers(sqlite3* db, AnswerFold& fold, const std::vector<QuestionKey>* keys,
                 const HistoryProgress& progress = {});
// Rewrites question_stats and every round's reviews from a fold of every answer.
void WriteAll(sqlite3* db, const AnswerFold& fold);
// Rewrites the question_stats rows of `keys` from a fold of their answers; a key without
// answers loses its row.
void WriteKeys(sqlite3* db, const AnswerFold& fold, const std::vector<QuestionKey>& keys);
// Adds to the rounds' reviews what `after` counts beyond `before` (two folds of the same keys).
void AdjustRounds(sqlite3* db, const AnswerFold& before, const AnswerFold& after);

// The columns of a question_stats row, as this unit reads and writes them.
inline constexpr const char* kStatsColumns =
    "answers, correct_answers, last_answered, last_missed, stability, difficulty, last_day, due";
// A question's figures from the columns of kStatsColumns, starting at column `first`.
QuestionStats ReadStats(const sql::Statement& s, int first);
// Binds question, correct and the figures to ?1 .. ?10 in the order of kStatsColumns.
void BindStats(sql::Statement& s, const QuestionKey& key, const QuestionStats& stats);
// "INSERT ... ON CONFLICT DO UPDATE" of a whole question_stats row, bound by BindStats.
extern const char* const kWriteStats;

// Every question due on or before `lastDay`, with its schedule.
void ForEachDue(sqlite3* db, int64_t lastDay,
                const std::function<void(std::string_view, std::string_view, const Schedule&)>& each);

}  // namespace schedule
}  // namespace questions
