/*
 * Keeps the study history in one SQLite connection, with every write going through a single
 * transaction helper. Opening a store settles how it works from then on: a database at the current
 * version is read from its stored figures, while one at another version is folded from its answers
 * into `memory_`, which the reading methods consult first. Recording an answer updates the answer
 * row, its round and its question's figures together, so the figures can be trusted without a
 * recount. Renaming a question or clearing a file changes old answers, so the figures are folded
 * again before the commit. Frequent statements are prepared once and kept in slots until the store
 * closes.
 */
#include "questions/HistoryStore.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <utility>

#include "questions/HistorySchema.h"

namespace questions {

namespace {

// UTC, in a form without colons or spaces that suits a file name; its 16 characters and the NUL
// fit the buffer.
std::string stampNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

// The stats columns come first and alone, which is why the readers pass 0 as the starting column
// to ReadStats.
const std::string kReadStats = std::string("SELECT ") + schedule::kStatsColumns +
                               " FROM question_stats WHERE question = ?1 AND correct = ?2";

}  // namespace

// The bare stamped name is tried first, then the same with -2, -3 and so on. A name also counts as
// taken when only its -wal file exists, because the journals are moved along with the database and
// must not land on another's.
std::string HistoryStore::AsideName(const std::string& path, const std::string& stamp) {
    std::string name = path + ".damaged-" + stamp;
    for (int n = 2; std::filesystem::exists(name) || std::filesystem::exists(name + "-wal"); ++n)
        name = path + ".damaged-" + stamp + "-" + std::to_string(n);
    return name;
}

std::unique_ptr<HistoryStore> HistoryStore::Open(const std::string& path, Opening& opening, bool checkPages,
                                                 const HistoryProgress& progress) {
    // A caller may pass an Opening used before; nothing from it may survive.
    opening = Opening();
    if (path.empty()) throw HistoryError(HistoryError::Kind::Other, "no home folder to keep it in");
    std::error_code ec;
    const auto dir = std::filesystem::path(path).parent_path();
    // The error code is tested and not the return value, which is also false when the folders
    // already exist.
    std::filesystem::create_directories(dir, ec);
    if (ec) throw HistoryError(HistoryError::Kind::Other, ec.message());
    if (std::filesystem::is_directory(path, ec))
        throw HistoryError(HistoryError::Kind::Other, "it is a folder");

    // Two attempts at most: damage on the first moves the file aside and goes round again, and any
    // failure on the second reaches the caller. The page check is asked for only the first time,
    // since the second attempt begins a new file.
    for (int attempt = 0;; ++attempt) {
        std::unique_ptr<HistoryStore> store;
        try {
            // The store owns the connection before Prepare runs, so a throw from Prepare still
            // leaves it to be closed by the destructor.
            store.reset(new HistoryStore(sql::OpenChecked(path, checkPages && attempt == 0), path));
            store->Prepare(opening, progress);
            return store;
        } catch (const HistoryError& e) {
            // Damage found on opening, or by the upgrade's pass over every answer: the history
            // starts afresh, once.
            if (e.kind() != HistoryError::Kind::Damaged || attempt > 0) throw;
        }
        // The damaged file's connection must be closed before its files are renamed. After a throw
        // from Prepare the store is still held here; after one from OpenChecked it is empty and
        // this does nothing.
        store.reset();
        // The failed attempt may have noted a result already; only the new name is to be reported
        // with the fresh database.
        opening = Opening();
        opening.movedAside = sql::MoveAside(path, AsideName(path, stampNow()));
    }
}

HistoryStore::HistoryStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

HistoryStore::~HistoryStore() {
    // Members are destroyed after this body, so the statements are finalized by hand first. With
    // any still alive, sqlite3_close_v2 would put off the real close until the last one went.
    for (auto* slot :
         {&begin_, &commit_, &rollback_, &newRound_, &insertAnswer_, &countRound_, &readStats_, &writeStats_})
        slot->reset();
    sqlite3_close_v2(db_);
}

void HistoryStore::Prepare(Opening& opening, const HistoryProgress& progress) {
    using Why = Opening::ReadOnly;
    const bool fileReadOnly = sqlite3_db_readonly(db_, "main") == 1;
    // SQLite gives a new database user_version 0, which is how one without tables yet is told from
    // an earlier version's.
    int64_t version = sql::Scalar(db_, "PRAGMA user_version");
    // A newer version's file is left exactly as it is, its journal mode included.
    if (!fileReadOnly && version <= kVersion) {
        // WAL: readers and one writer at a time, across processes; NORMAL: a commit reaches
        // the WAL file at once (a killed program loses nothing committed) without waiting
        // for the disk on every answer.
        sql::Exec(db_, "PRAGMA journal_mode = WAL");
        sql::Exec(db_, "PRAGMA synchronous = NORMAL");
        if (version == 0) {
            schema::Create(db_);
        } else if (version < kVersion) {
            try {
                schema::Upgrade(db_, progress);
                opening.upgraded = true;
            } catch (const HistoryError& e) {
                // Damage goes up to Open, which starts afresh. Any other failure leaves the
                // answers readable, so the store carries on read-only with the reason kept.
                if (e.kind() == HistoryError::Kind::Damaged) throw;
                opening.why = Why::NotUpgraded;
                opening.reason = e.what();
            }
        }
        // Read again because creating or upgrading changes it, and the choices below depend on
        // what the file says now.
        version = sql::Scalar(db_, "PRAGMA user_version");
    }
    // Newer takes precedence: a version-3 file that also cannot be written is reported as Newer,
    // while a version-1 file that cannot be written is reported as File.
    if (version > kVersion) opening.why = Why::Newer;
    else if (fileReadOnly && opening.why == Why::No) opening.why = Why::File;
    readOnly_ = opening.readOnly = opening.why != Why::No;
    if (sql::Scalar(db_, "SELECT count(*) FROM sqlite_schema WHERE name IN ('rounds', 'answers')") < 2)
        throw HistoryError(HistoryError::Kind::Other, "its tables are not the ones this version knows");
    // Another version's figures may not be this one's: they are all folded from the answers.
    if (version != kVersion) {
        // `memory_` is the switch the reading methods test. A read-only file at the current
        // version leaves it null and is read from its tables.
        memory_ = std::make_unique<AnswerFold>();
        schedule::FoldAnswers(db_, *memory_, nullptr, progress);
    }
}

// The text matters only on a slot's first use, so a slot must be given the same SQL every time.
// Each call resets the statement and clears its bindings, ending any use of it still under way.
sql::Statement& HistoryStore::Cached(std::unique_ptr<sql::Statement>& slot, const char* sql) {
    if (!slot) slot = std::make_unique<sql::Statement>(db_, sql, true);
    return slot->Start();
}

// Runs `body` so that all its writes are kept or none are, and passes its exception on after
// undoing them. Calls cannot be nested, since SQLite refuses a BEGIN inside a transaction.
template <class F>
void HistoryStore::InTransaction(F&& body) {
    if (readOnly_) throw HistoryError(HistoryError::Kind::Other, "this version may only read it");
    // IMMEDIATE takes the write lock first, so a second writer waits at BEGIN (within the
    // busy timeout) instead of failing half way.
    Cached(begin_, "BEGIN IMMEDIATE").Run();
    try {
        body();
        Cached(commit_, "COMMIT").Run();
    } catch (...) {
        // After some errors, such as a full disk, SQLite has already rolled back by itself. A
        // ROLLBACK would then fail and hide the first error, so it is sent only while a
        // transaction is still open.
        if (!sqlite3_get_autocommit(db_)) Cached(rollback_, "ROLLBACK").Run();
        throw;
    }
}

int64_t HistoryStore::Record(int64_t round, const RoundRecord& newRound, const AnswerRecord& a) {
    int64_t id = round;
    InTransaction([&] {
        if (id == 0) {
            Cached(newRound_, "INSERT INTO rounds(started_at, file, title, kind) VALUES(?1, ?2, ?3, ?4)")
                .Bind(1, newRound.startedAt)
                .Bind(2, newRound.file)
                .Bind(3, newRound.title)
                .Bind(4, std::string(RoundKindName(newRound.kind)))
                .Run();
            // Taken before the answer is inserted, since that insert would replace the last rowid.
            id = sqlite3_last_insert_rowid(db_);
        }
        // The question's row read, the answer folded in as the rebuild folds it, written back.
        QuestionStats st;
        sql::Statement& read = Cached(readStats_, kReadStats.c_str());
        read.Bind(1, a.key.question).Bind(2, a.key.correct);
        if (read.Step()) {
            st = schedule::ReadStats(read, 0);
            // Reset as soon as the row is copied: a statement left on a row keeps its read open,
            // even past the COMMIT.
            read.Start();
        }
        const std::optional<double> limit =
            a.timeLimit ? std::optional<double>(*a.timeLimit) : std::optional<double>();
        // Updates `st` in place for the question's row and returns what the round's review totals
        // need.
        const ReviewCheck check = FoldAnswer(st, a.answeredAt, a.verdict, a.seconds, limit);

        sql::Statement& insert =
            Cached(insertAnswer_,
                   "INSERT INTO answers(round, answered_at, file, question, correct, chosen, "
                   "verdict, seconds, time_limit) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
        insert.Bind(1, id)
            .Bind(2, a.answeredAt)
            .Bind(3, a.file)
            .Bind(4, a.key.question)
            .Bind(5, a.key.correct)
            .Bind(6, a.chosen)
            .Bind(7, std::string(VerdictName(a.verdict)))
            .Bind(8, a.seconds);
        // Without a limit ?9 stays unbound and is stored as NULL; Cached has cleared the value of
        // the previous answer.
        if (a.timeLimit) insert.Bind(9, int64_t{*a.timeLimit});
        insert.Run();
        // Adds to the totals instead of counting again. A wrong answer whose check is counted,
        // predicted 0.9 and not recalled adds 1 question, 0 correct, 1 review, 0.9 predicted and 0
        // recalled.
        Cached(countRound_,
               "UPDATE rounds SET questions = questions + 1, correct = correct + ?2, reviews = reviews + ?3, "
               "predicted_recall = predicted_recall + ?4, recalled = recalled + ?5 WHERE id = ?1")
            .Bind(1, id)
            .Bind(2, int64_t{a.verdict == Verdict::Correct})
            .Bind(3, int64_t{check.counted})
            .Bind(4, check.predicted)
            .Bind(5, int64_t{check.recalled})
            .Run();
        schedule::BindStats(Cached(writeStats_, schedule::kWriteStats), a.key, st);
        // Run through the slot itself, because another call to Cached would clear the values just
        // bound.
        writeStats_->Run();
    });
    return id;
}

QuestionStats HistoryStore::Stats(const QuestionKey& key) {
    if (memory_) {
        const QuestionStats* st = memory_->Find(key.question, key.correct);
        return st ? *st : QuestionStats();
    }
    QuestionStats st;
    sql::Statement& s = Cached(readStats_, kReadStats.c_str());
    s.Bind(1, key.question).Bind(2, key.correct);
    if (s.Step()) {
        st = schedule::ReadStats(s, 0);
        s.Start();
    }
    return st;
}

std::vector<QuestionKey> HistoryStore::MissedKeys() {
    std::vector<QuestionKey> keys;
    if (memory_) {
        for (const auto& [key, st] : memory_->questions)
            if (st.Misses() > 0) keys.push_back(key);
        return keys;
    }
    // The stored counterpart of the test above: 4 correct out of 5 answers is listed, 5 out of 5
    // is not. Neither way promises an order.
    sql::Statement s(db_, "SELECT question, correct FROM question_stats WHERE correct_answers < answers");
    while (s.Step()) keys.push_back({s.Text(0), s.Text(1)});
    return keys;
}

void HistoryStore::ForEachDue(
    int64_t lastDay, const std::function<void(std::string_view, std::string_view, const Schedule&)>& each) {
    // `lastDay` itself is included: with 100, a question due on day 100 is passed on and one due
    // on 101 is not.
    if (!memory_) return schedule::ForEachDue(db_, lastDay, each);
    for (const auto& [key, st] : memory_->questions)
        if (st.schedule.known && st.schedule.due <= lastDay) each(key.question, key.correct, st.schedule);
}

std::vector<RoundFigures> HistoryStore::Rounds(const std::string& file) {
    sql::Statement s(db_,
                     "SELECT started_at, kind, questions, correct FROM rounds WHERE file = ?1 ORDER BY id");
    s.Bind(1, file);
    std::vector<RoundFigures> rounds;
    while (s.Step()) rounds.push_back({s.Text(0), s.Text(1), s.Int(2), s.Int(3)});
    return rounds;
}

FileSummary HistoryStore::Summary(const std::string& file) {
    // Every answer counts in its round (the same transaction writes both), so the rounds
    // give the count, and the reviews, without reading a million answers; min and max each
    // take one step along the index.
    FileSummary sum;
    if (memory_) {
        // Only the round's id and question count are read from the file; the reviews come from the
        // fold, and a round without an entry there adds none.
        sql::Statement r(db_, "SELECT id, questions FROM rounds WHERE file = ?1 ORDER BY id");
        r.Bind(1, file);
        while (r.Step()) {
            ++sum.rounds;
            sum.answers += r.Int(1);
            const auto it = memory_->rounds.find(r.Int(0));
            if (it != memory_->rounds.end()) sum.reviews.Add(it->second);
        }
    } else {
        // A sum over no rows is NULL, so coalesce makes a file without rounds give zeros.
        sql::Statement r(db_,
                         "SELECT count(*), coalesce(sum(questions), 0), coalesce(sum(reviews), 0), "
                         "coalesce(sum(predicted_recall), 0), coalesce(sum(recalled), 0) FROM rounds "
                         "WHERE file = ?1");
        r.Bind(1, file);
        if (r.Step()) {
            sum.rounds = r.Int(0);
            sum.answers = r.Int(1);
            sum.reviews = {r.Int(2), r.Real(3), r.Int(4)};
        }
    }
    // Two queries, because SQLite goes straight to one end of an index only when a query holds a
    // single min or max.
    sql::Statement first(db_, "SELECT coalesce(min(answered_at), '') FROM answers WHERE file = ?1");
    first.Bind(1, file);
    if (first.Step()) sum.first = first.Text(0);
    sql::Statement last(db_, "SELECT coalesce(max(answered_at), '') FROM answers WHERE file = ?1");
    last.Bind(1, file);
    if (last.Step()) sum.last = last.Text(0);
    return sum;
}

void HistoryStore::ForEachAnswer(const std::string& file,
                                 const std::function<void(const StoredAnswer&)>& each) {
    sql::Statement s(
        db_,
        "SELECT round, answered_at, file, question, correct, chosen, verdict, seconds FROM answers "
        "WHERE file = ?1 ORDER BY id");
    s.Bind(1, file);
    while (s.Step()) {
        StoredAnswer row;
        row.round = s.Int(0);
        row.answer.answeredAt = s.Text(1);
        row.answer.file = s.Text(2);
        row.answer.key = {s.Text(3), s.Text(4)};
        // NULL leaves `chosen` unset, which stays distinct from an empty text.
        if (!s.Null(5)) row.answer.chosen = s.Text(5);
        const std::string v = s.Text(6);
        // Any text other than these two names is read as Wrong.
        row.answer.verdict = v == "correct"   ? Verdict::Correct
                             : v == "timeout" ? Verdict::TimeOut
                                              : Verdict::Wrong;
        row.answer.seconds = s.Real(7);
        each(row);
    }
}

void HistoryStore::Rename(const std::string& file, const QuestionKey& from, const QuestionKey& to) {
    if (from == to) return;
    InTransaction([&] {
        // Both questions' histories change: their rows are folded again from their answers,
        // and the rounds their answers belong to count their reviews again.
        const std::vector<QuestionKey> keys = {from, to};
        // `before` must be folded ahead of the UPDATE and `after` behind it, as the rounds are
        // adjusted from the two. Both keys are covered because `to` may have answers already, and
        // `from` may keep those given in other files.
        AnswerFold before, after;
        schedule::FoldAnswers(db_, before, &keys);
        sql::Statement u(
            db_,
            "UPDATE answers SET question = ?3, correct = ?4 WHERE file = ?5 AND question = ?1 AND "
            "correct = ?2");
        u.Bind(1, from.question)
            .Bind(2, from.correct)
            .Bind(3, to.question)
            .Bind(4, to.correct)
            .Bind(5, file)
            .Run();
        schedule::FoldAnswers(db_, after, &keys);
        schedule::WriteKeys(db_, after, keys);
        schedule::AdjustRounds(db_, before, after);
    });
}

void HistoryStore::ClearFile(const std::string& file) {
    InTransaction([&] {
        sql::Statement a(db_, "DELETE FROM answers WHERE file = ?1");
        a.Bind(1, file).Run();
        sql::Statement r(db_, "DELETE FROM rounds WHERE file = ?1");
        r.Bind(1, file).Run();
        // The file's questions may be other files' too, whose states and reviews change.
        AnswerFold fold;
        // Folded after the deletes, over every answer left, so the cost grows with the whole
        // history. A failure here brings the deleted rows back with the rollback.
        schedule::FoldAnswers(db_, fold, nullptr);
        schedule::WriteAll(db_, fold);
    });
}

}  // namespace questions
