/*
 * Turns the stored answers into per-question figures and per-round review sums, and carries these
 * to and from the database. Rows flow from FoldAnswers through foldRows into AnswerFold::Add;
 * WriteAll or WriteKeys then stores the questions, and WriteAll or AdjustRounds the rounds. Each
 * answer builds on the state left by the one before, so rows must arrive in the order of their
 * ids. Nothing here opens a transaction: a caller that needs the deletes and inserts to hold
 * together must open one around them.
 */
#include "questions/HistorySchedule.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>

#include "questions/HistorySql.h"

namespace questions {

// The shifts and the constant make the mix depend on which text is which: a plain XOR would give 0
// whenever both texts are equal, and the same value for a swapped pair. KeyHash of a QuestionKey
// forwards here, so a stored key and a View of the same texts hash alike, as lookup by View
// requires.
size_t AnswerFold::KeyHash::operator()(const View& k) const {
    const size_t q = std::hash<std::string_view>()(k.question);
    const size_t c = std::hash<std::string_view>()(k.correct);
    return q ^ (c + 0x9E3779B97F4A7C15ULL + (q << 6) + (q >> 2));
}

void AnswerFold::Add(int64_t round, std::string_view question, std::string_view correct,
                     std::string_view answeredAt, Verdict verdict, double seconds,
                     std::optional<double> timeLimit) {
    // Looking up by View builds no strings; the two texts are copied only for a question's first
    // answer.
    auto it = questions.find(View{question, correct});
    if (it == questions.end())
        it = questions.emplace(QuestionKey{std::string(question), std::string(correct)}, QuestionStats())
                 .first;
    // FoldAnswer updates the question's figures in place, so the result depends on all its earlier
    // answers. A round gets an entry in rounds only once one of its answers counts as a review.
    const ReviewCheck check = FoldAnswer(it->second, answeredAt, verdict, seconds, timeLimit);
    if (check.counted) rounds[round].Add(check);
}

const QuestionStats* AnswerFold::Find(std::string_view question, std::string_view correct) const {
    const auto it = questions.find(View{question, correct});
    return it == questions.end() ? nullptr : &it->second;
}

namespace schedule {

namespace {
// How often a long pass reports: often enough for a smooth bar, seldom enough to cost nothing.
constexpr int64_t kReportEvery = 16384;

// Any word other than the two known ones counts as Wrong.
Verdict verdictOf(std::string_view word) {
    return word == "correct" ? Verdict::Correct : word == "timeout" ? Verdict::TimeOut : Verdict::Wrong;
}

// Expects the columns in the order FoldAnswers selects them, with the id as column 7. The views
// point into the current row and last only until the next Step, so Add must copy what it keeps.
void foldRows(sql::Statement& s, AnswerFold& fold, const HistoryProgress& progress, int64_t total) {
    int64_t rows = 0;
    while (s.Step()) {
        // A NULL time limit has to be told apart here, since Real would read it as 0.
        fold.Add(s.Int(0), s.View(1), s.View(2), s.View(3), verdictOf(s.View(4)), s.Real(5),
                 s.Null(6) ? std::nullopt : std::optional<double>(s.Real(6)));
        // Progress is the id reached, not the number of rows: with ids up to 50000, the 16384th
        // row may report 20000 of 50000 if some answers were deleted. Rows are not counted when
        // nobody listens.
        if (progress && ++rows % kReportEvery == 0) progress(s.Int(7), total);
    }
}
}  // namespace

void FoldAnswers(sqlite3* db, AnswerFold& fold, const std::vector<QuestionKey>* keys,
                 const HistoryProgress& progress) {
    // A version-1 database has no time limits: its correct answers are Good (GradeOf).
    const std::string columns = std::string("round, question, correct, answered_at, verdict, seconds, ") +
                                (sql::HasColumn(db, "answers", "time_limit") ? "time_limit" : "NULL") +
                                ", id FROM answers ";
    // With no keys given, one pass over the whole table folds everything.
    if (!keys) {
        // The ids are the order of judging, and the progress: the last is the total.
        const int64_t total = sql::Scalar(db, "SELECT coalesce(max(id), 0) FROM answers");
        if (progress) progress(0, total);
        sql::Statement s(db, ("SELECT " + columns + "ORDER BY id").c_str());
        foldRows(s, fold, progress, total);
        if (progress) progress(total, total);
        return;
    }
    // A question's answers by its index, which keeps them in the order of their ids.
    sql::Statement s(db, ("SELECT " + columns + "WHERE question = ?1 AND correct = ?2 ORDER BY id").c_str());
    // One prepared statement serves all the keys. A key listed twice would have its answers folded
    // twice, so keys must be distinct. The rounds of such a fold hold only these keys' reviews;
    // they suit AdjustRounds, not WriteAll.
    for (const QuestionKey& k : *keys) {
        s.Start().Bind(1, k.question).Bind(2, k.correct);
        foldRows(s, fold, HistoryProgress(), 0);
    }
}

// An existing row has every column outside its key replaced, also by NULL, so nothing of the old
// figures survives.
const char* const kWriteStats =
    "INSERT INTO question_stats(question, correct, answers, correct_answers, last_answered, last_missed, "
    "stability, difficulty, last_day, due) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) "
    "ON CONFLICT(question, correct) DO UPDATE SET answers = excluded.answers, "
    "correct_answers = excluded.correct_answers, last_answered = excluded.last_answered, "
    "last_missed = excluded.last_missed, stability = excluded.stability, difficulty = excluded.difficulty, "
    "last_day = excluded.last_day, due = excluded.due";

// The inverse of BindStats. The schedule becomes known only when there is both a stability and a
// last day that parses; otherwise it stays as QuestionStats sets it up.
QuestionStats ReadStats(const sql::Statement& s, int first) {
    QuestionStats st;
    st.answers = s.Int(first);
    st.correct = s.Int(first + 1);
    st.lastAnswered = s.Text(first + 2);
    st.lastMissed = s.Text(first + 3);  // NULL reads as empty: never missed
    const std::optional<int64_t> lastDay = ParseDay(s.View(first + 6));
    if (!s.Null(first + 4) && lastDay) {
        Schedule& sc = st.schedule;
        sc.known = true;
        sc.state = {s.Real(first + 4), s.Real(first + 5)};
        sc.lastDay = *lastDay;
        const std::optional<int64_t> due = ParseDay(s.View(first + 7));
        // Without a readable due day, it is worked out again from the last day and the stability.
        sc.due = due ? *due : sc.lastDay + IntervalDays(sc.state.stability);
    }
    return st;
}

// The numbers must match the parameters of kWriteStats. The statement should come fresh from
// Start, as both callers pass it.
void BindStats(sql::Statement& s, const QuestionKey& key, const QuestionStats& st) {
    s.Bind(1, key.question)
        .Bind(2, key.correct)
        .Bind(3, st.answers)
        .Bind(4, st.correct)
        .Bind(5, st.lastAnswered);
    // An empty text means never missed and is stored as NULL, which ReadStats turns back into an
    // empty text.
    if (st.lastMissed.empty()) s.BindNull(6);
    else s.Bind(6, st.lastMissed);
    // The four schedule columns are set together or are all NULL; a NULL due also keeps the
    // question out of ForEachDue.
    if (st.schedule.known) {
        s.Bind(7, st.schedule.state.stability)
            .Bind(8, st.schedule.state.difficulty)
            .Bind(9, DayText(st.schedule.lastDay))
            .Bind(10, DayText(st.schedule.due));
    } else {
        s.BindNull(7).BindNull(8).BindNull(9).BindNull(10);
    }
}

// The fold must cover every answer, because any question absent from it loses its row here.
void WriteAll(sqlite3* db, const AnswerFold& fold) {
    sql::Exec(db, "DELETE FROM question_stats");
    // In the table's own order, so that every row goes in at the end of its b-tree.
    std::vector<const std::pair<const QuestionKey, QuestionStats>*> rows;
    rows.reserve(fold.questions.size());
    // Pointers avoid copying the texts and figures; they stay valid because the fold does not
    // change during the write.
    for (const auto& row : fold.questions) rows.push_back(&row);
    std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->first < b->first; });
    sql::Statement insert(db, kWriteStats);
    for (const auto* row : rows) {
        BindStats(insert.Start(), row->first, row->second);
        insert.Run();
    }
    // Rounds without a counted review are missing from fold.rounds, so the loop below never
    // reaches them and old figures would stay. The condition spares rows that are already zero.
    sql::Exec(db,
              "UPDATE rounds SET reviews = 0, predicted_recall = 0, recalled = 0 "
              "WHERE reviews <> 0 OR predicted_recall <> 0 OR recalled <> 0");
    sql::Statement set(db,
                       "UPDATE rounds SET reviews = ?2, predicted_recall = ?3, recalled = ?4 WHERE id = ?1");
    for (const auto& [round, c] : fold.rounds)
        set.Start().Bind(1, round).Bind(2, c.reviews).Bind(3, c.predicted).Bind(4, c.recalled).Run();
}

// The fold must hold all the answers of each key: a key it does not know is taken to have none
// left, and its row is deleted.
void WriteKeys(sqlite3* db, const AnswerFold& fold, const std::vector<QuestionKey>& keys) {
    sql::Statement write(db, kWriteStats);
    sql::Statement remove(db, "DELETE FROM question_stats WHERE question = ?1 AND correct = ?2");
    for (const QuestionKey& k : keys) {
        if (const QuestionStats* st = fold.Find(k.question, k.correct)) {
            BindStats(write.Start(), k, *st);
            write.Run();
        } else {
            remove.Start().Bind(1, k.question).Bind(2, k.correct).Run();
        }
    }
}

// Works on differences because the folds cover only some questions, while a round's sums include
// others too. If a round counted 5 reviews before and 3 after, its change is -2, and a stored 12
// becomes 10. A round found in only one fold gets that fold's whole amount, added or taken away.
void AdjustRounds(sqlite3* db, const AnswerFold& before, const AnswerFold& after) {
    std::map<int64_t, Calibration> change;
    for (const auto& [round, c] : after.rounds) change[round].Add(c);
    for (const auto& [round, c] : before.rounds)
        change[round].Add(Calibration{-c.reviews, -c.predicted, -c.recalled});
    sql::Statement add(db,
                       "UPDATE rounds SET reviews = reviews + ?2, predicted_recall = predicted_recall + ?3, "
                       "recalled = recalled + ?4 WHERE id = ?1");
    for (const auto& [round, c] : change)
        add.Start().Bind(1, round).Bind(2, c.reviews).Bind(3, c.predicted).Bind(4, c.recalled).Run();
}

// The comparison is between texts, so it relies on day texts sorting as their days do. A NULL due
// never satisfies it, which leaves out questions without a schedule. The two views given to each
// last only for that call, and the rows come in no promised order.
void ForEachDue(sqlite3* db, int64_t lastDay,
                const std::function<void(std::string_view, std::string_view, const Schedule&)>& each) {
    // The index on due holds every column read here, so the rows come from it alone.
    sql::Statement s(db,
                     "SELECT question, correct, due, last_day, stability, difficulty FROM question_stats "
                     "WHERE due <= ?1");
    s.Bind(1, DayText(lastDay));
    while (s.Step()) {
        const std::optional<int64_t> due = ParseDay(s.View(2)), last = ParseDay(s.View(3));
        // A row whose days do not parse or that has no stability is passed over rather than
        // reported with a half-filled schedule.
        if (!due || !last || s.Null(4)) continue;
        Schedule sc;
        sc.known = true;
        sc.due = *due;
        sc.lastDay = *last;
        sc.state = {s.Real(4), s.Real(5)};
        each(s.View(0), s.View(1), sc);
    }
}

}  // namespace schedule
}  // namespace questions
