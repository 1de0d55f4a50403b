#include "questions/HistoryStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <utility>

namespace questions {

namespace {

// A wait for another copy's transaction: theirs last a millisecond, so this is ample; an
// answer never waits longer than this on the history.
constexpr int kBusyMilliseconds = 200;

const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS rounds(
  id INTEGER PRIMARY KEY,
  started_at TEXT NOT NULL,
  file TEXT NOT NULL,
  title TEXT NOT NULL,
  kind TEXT NOT NULL,
  questions INTEGER NOT NULL DEFAULT 0,
  correct INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS answers(
  id INTEGER PRIMARY KEY,
  round INTEGER NOT NULL REFERENCES rounds(id),
  answered_at TEXT NOT NULL,
  file TEXT NOT NULL,
  question TEXT NOT NULL,
  correct TEXT NOT NULL,
  chosen TEXT,
  verdict TEXT NOT NULL,
  seconds REAL NOT NULL);
CREATE TABLE IF NOT EXISTS question_stats(
  question TEXT NOT NULL,
  correct TEXT NOT NULL,
  answers INTEGER NOT NULL,
  correct_answers INTEGER NOT NULL,
  last_answered TEXT NOT NULL,
  last_missed TEXT,
  PRIMARY KEY(question, correct)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS rounds_by_file ON rounds(file);
CREATE INDEX IF NOT EXISTS answers_by_file ON answers(file, answered_at);
CREATE INDEX IF NOT EXISTS answers_by_question ON answers(question, correct);
)sql";

// The figures of questions, from the answers themselves.
const char* const kStatsSelect =
    "SELECT question, correct, count(*), sum(verdict = 'correct'), max(answered_at), "
    "max(CASE WHEN verdict <> 'correct' THEN answered_at END) FROM answers ";

HistoryError::Kind kindOf(int code) {
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return HistoryError::Kind::Busy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return HistoryError::Kind::Damaged;
    default:
        return HistoryError::Kind::Other;
    }
}

// Whether the file's first bytes are an SQLite database's. An empty file is one to SQLite
// (it becomes the new database).
bool looksLikeDatabase(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return true;  // SQLite says what is wrong with it
    char head[16] = {};
    in.read(head, sizeof head);
    const auto n = in.gcount();
    return n == 0 || (n == 16 && std::memcmp(head, "SQLite format 3", 16) == 0);
}

std::string stampNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

struct Connection {
    sqlite3* db = nullptr;
    ~Connection() {
        if (db) sqlite3_close_v2(db);
    }
    sqlite3* release() { return std::exchange(db, nullptr); }
};

std::string reasonOf(sqlite3* db, int code) {
    std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    const int sys = db ? sqlite3_system_errno(db) : 0;
    if (sys != 0) reason += std::string(" (") + std::strerror(sys) + ")";
    return reason;
}

void check(sqlite3* db, int code) {
    if (code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE)
        throw HistoryError(kindOf(code), reasonOf(db, code));
}

int64_t scalar(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    check(db, sqlite3_prepare_v2(db, sql, -1, &s, nullptr));
    const int rc = sqlite3_step(s);
    const int64_t v = rc == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
    sqlite3_finalize(s);
    check(db, rc);
    return v;
}

// Opens and checks the database; HistoryError (Damaged) when it is none or a broken one.
sqlite3* openChecked(const std::string& path, bool& readOnly, bool checkPages) {
    if (!looksLikeDatabase(path)) throw HistoryError(HistoryError::Kind::Damaged, "not an SQLite database");
    Connection c;
    int rc = sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_CANTOPEN || rc == SQLITE_PERM || rc == SQLITE_READONLY) {
        // A file this user may read but not write is still worth reading.
        if (c.db) sqlite3_close_v2(c.release());
        if (std::filesystem::exists(path) &&
            sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
            throw HistoryError(HistoryError::Kind::Other, "the file cannot be written");
        rc = c.db ? sqlite3_errcode(c.db) : rc;
        throw HistoryError(kindOf(rc), reasonOf(c.db, rc));
    }
    check(c.db, rc);
    sqlite3_extended_result_codes(c.db, 1);
    sqlite3_busy_timeout(c.db, kBusyMilliseconds);
    const int64_t version = scalar(c.db, "PRAGMA user_version");
    readOnly = version > HistoryStore::kVersion;
    // The schema is read by now, so a damaged header or schema has shown itself.
    if (!checkPages) return c.release();
    // A look through every page: a damaged file is found now, not in mid-round.
    sqlite3_stmt* s = nullptr;
    check(c.db, sqlite3_prepare_v2(c.db, "PRAGMA quick_check(1)", -1, &s, nullptr));
    rc = sqlite3_step(s);
    const std::string verdict =
        rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) : std::string();
    sqlite3_finalize(s);
    check(c.db, rc);
    if (verdict != "ok") throw HistoryError(HistoryError::Kind::Damaged, verdict);
    return c.release();
}

}  // namespace

// A prepared statement, made once and reused: reset and cleared before every use.
class HistoryStore::Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        check(db, sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s_, nullptr));
    }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Start() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
        return *this;
    }
    Statement& Bind(int i, const std::string& text) {
        check(db_, sqlite3_bind_text(s_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int i, const std::optional<std::string>& text) {
        if (text) return Bind(i, *text);
        check(db_, sqlite3_bind_null(s_, i));
        return *this;
    }
    Statement& Bind(int i, int64_t v) {
        check(db_, sqlite3_bind_int64(s_, i, v));
        return *this;
    }
    Statement& Bind(int i, double v) {
        check(db_, sqlite3_bind_double(s_, i, v));
        return *this;
    }
    // Next row: true while there is one.
    bool Step() {
        const int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW) return true;
        sqlite3_reset(s_);
        check(db_, rc);
        return false;
    }
    void Run() {
        while (Step()) {}
    }
    int64_t Int(int col) const { return sqlite3_column_int64(s_, col); }
    double Real(int col) const { return sqlite3_column_double(s_, col); }
    bool Null(int col) const { return sqlite3_column_type(s_, col) == SQLITE_NULL; }
    std::string Text(int col) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s_, col))) : std::string();
    }

private:
    sqlite3* db_;
    sqlite3_stmt* s_ = nullptr;
};

std::string HistoryStore::AsideName(const std::string& path, const std::string& stamp) {
    std::string name = path + ".damaged-" + stamp;
    for (int n = 2; std::filesystem::exists(name) || std::filesystem::exists(name + "-wal"); ++n)
        name = path + ".damaged-" + stamp + "-" + std::to_string(n);
    return name;
}

std::unique_ptr<HistoryStore> HistoryStore::Open(const std::string& path, Opening& opening, bool checkPages) {
    opening = Opening();
    if (path.empty()) throw HistoryError(HistoryError::Kind::Other, "no home folder to keep it in");
    std::error_code ec;
    const auto dir = std::filesystem::path(path).parent_path();
    std::filesystem::create_directories(dir, ec);
    if (ec) throw HistoryError(HistoryError::Kind::Other, ec.message());
    if (std::filesystem::is_directory(path, ec))
        throw HistoryError(HistoryError::Kind::Other, "it is a folder");

    bool readOnly = false;
    sqlite3* db = nullptr;
    try {
        db = openChecked(path, readOnly, checkPages);
    } catch (const HistoryError& e) {
        if (e.kind() != HistoryError::Kind::Damaged) throw;
        // Kept byte for byte under a new name, with its journal, for the user to look at or
        // mend; the history starts afresh.
        const std::string aside = AsideName(path, stampNow());
        if (std::rename(path.c_str(), aside.c_str()) != 0)
            throw HistoryError(HistoryError::Kind::Other, std::strerror(errno));
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            const std::string from = path + suffix;
            if (std::filesystem::exists(from)) std::rename(from.c_str(), (aside + suffix).c_str());
        }
        opening.movedAside = aside;
        db = openChecked(path, readOnly, false);
    }
    std::unique_ptr<HistoryStore> store(new HistoryStore(db, path, readOnly));
    opening.readOnly = readOnly;
    store->Prepare();
    return store;
}

HistoryStore::HistoryStore(sqlite3* db, std::string path, bool readOnly)
    : db_(db), path_(std::move(path)), readOnly_(readOnly) {}

HistoryStore::~HistoryStore() {
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    newRound_.reset();
    insertAnswer_.reset();
    countRound_.reset();
    upsertStats_.reset();
    stats_.reset();
    statsFromAnswers_.reset();
    sqlite3_close_v2(db_);
}

void HistoryStore::Exec(const char* sql) { check(db_, sqlite3_exec(db_, sql, nullptr, nullptr, nullptr)); }

void HistoryStore::Prepare() {
    if (!readOnly_) {
        // WAL: readers and one writer at a time, across processes; NORMAL: a commit reaches
        // the WAL file at once (a killed program loses nothing committed) without waiting
        // for the disk on every answer.
        Exec("PRAGMA journal_mode = WAL");
        Exec("PRAGMA synchronous = NORMAL");
        if (scalar(db_, "PRAGMA user_version") < kVersion) {
            Exec("BEGIN IMMEDIATE");
            try {
                Exec(kSchema);
                Exec("PRAGMA user_version = 1");
                Exec("COMMIT");
            } catch (...) {
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
        }
    }
    // A newer version may have done without the derived figures: they are then counted
    // from the answers.
    hasStats_ = scalar(db_, "SELECT count(*) FROM sqlite_schema WHERE name = 'question_stats'") > 0;
    if (scalar(db_, "SELECT count(*) FROM sqlite_schema WHERE name IN ('rounds', 'answers')") < 2)
        throw HistoryError(HistoryError::Kind::Other, "its tables are not the ones this version knows");
}

HistoryStore::Statement& HistoryStore::Cached(std::unique_ptr<Statement>& slot, const char* sql) {
    if (!slot) slot = std::make_unique<Statement>(db_, sql);
    return slot->Start();
}

void HistoryStore::Fail(int code) const { throw HistoryError(kindOf(code), reasonOf(db_, code)); }

template <class F>
void HistoryStore::InTransaction(F&& body) {
    if (readOnly_) throw HistoryError(HistoryError::Kind::Other, "made by a newer version: read only");
    // IMMEDIATE takes the write lock first, so a second writer waits at BEGIN (within the
    // busy timeout) instead of failing half way.
    Cached(begin_, "BEGIN IMMEDIATE").Run();
    try {
        body();
        Cached(commit_, "COMMIT").Run();
    } catch (...) {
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
            id = sqlite3_last_insert_rowid(db_);
        }
        const int64_t right = a.verdict == Verdict::Correct ? 1 : 0;
        Cached(insertAnswer_,
               "INSERT INTO answers(round, answered_at, file, question, correct, chosen, verdict, seconds) "
               "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
            .Bind(1, id)
            .Bind(2, a.answeredAt)
            .Bind(3, a.file)
            .Bind(4, a.key.question)
            .Bind(5, a.key.correct)
            .Bind(6, a.chosen)
            .Bind(7, std::string(VerdictName(a.verdict)))
            .Bind(8, a.seconds)
            .Run();
        Cached(countRound_,
               "UPDATE rounds SET questions = questions + 1, correct = correct + ?2 WHERE id = ?1")
            .Bind(1, id)
            .Bind(2, right)
            .Run();
        if (hasStats_) {
            Cached(upsertStats_,
                   "INSERT INTO question_stats VALUES(?1, ?2, 1, ?3, ?4, CASE WHEN ?3 = 0 THEN ?4 END) "
                   "ON CONFLICT(question, correct) DO UPDATE SET answers = answers + 1, "
                   "correct_answers = correct_answers + excluded.correct_answers, "
                   "last_answered = max(last_answered, excluded.last_answered), "
                   "last_missed = CASE WHEN excluded.last_missed IS NULL THEN last_missed "
                   "ELSE max(coalesce(last_missed, ''), excluded.last_missed) END")
                .Bind(1, a.key.question)
                .Bind(2, a.key.correct)
                .Bind(3, right)
                .Bind(4, a.answeredAt)
                .Run();
        }
    });
    return id;
}

QuestionStats HistoryStore::Stats(const QuestionKey& key) {
    QuestionStats st;
    Statement& s =
        hasStats_
            ? Cached(stats_,
                     "SELECT answers, correct_answers, last_answered, coalesce(last_missed, '') "
                     "FROM question_stats WHERE question = ?1 AND correct = ?2")
            : Cached(
                  statsFromAnswers_,
                  "SELECT count(*), coalesce(sum(verdict = 'correct'), 0), coalesce(max(answered_at), ''), "
                  "coalesce(max(CASE WHEN verdict <> 'correct' THEN answered_at END), '') "
                  "FROM answers WHERE question = ?1 AND correct = ?2");
    s.Bind(1, key.question).Bind(2, key.correct);
    if (s.Step()) {
        st.answers = s.Int(0);
        st.correct = s.Int(1);
        st.lastAnswered = s.Text(2);
        st.lastMissed = s.Text(3);
        s.Start();
    }
    return st;
}

std::vector<QuestionKey> HistoryStore::MissedKeys() {
    const std::string sql =
        hasStats_ ? "SELECT question, correct FROM question_stats WHERE correct_answers < answers"
                  : "SELECT DISTINCT question, correct FROM answers WHERE verdict <> 'correct'";
    Statement s(db_, sql.c_str());
    std::vector<QuestionKey> keys;
    while (s.Step()) keys.push_back({s.Text(0), s.Text(1)});
    return keys;
}

std::vector<RoundFigures> HistoryStore::Rounds(const std::string& file) {
    Statement s(db_, "SELECT started_at, kind, questions, correct FROM rounds WHERE file = ?1 ORDER BY id");
    s.Bind(1, file);
    std::vector<RoundFigures> rounds;
    while (s.Step()) rounds.push_back({s.Text(0), s.Text(1), s.Int(2), s.Int(3)});
    return rounds;
}

FileSummary HistoryStore::Summary(const std::string& file) {
    // Every answer counts in its round (the same transaction writes both), so the rounds
    // give the count without reading a million answers; min and max each take one step
    // along the index.
    FileSummary sum;
    Statement r(db_, "SELECT count(*), coalesce(sum(questions), 0) FROM rounds WHERE file = ?1");
    r.Bind(1, file);
    if (r.Step()) {
        sum.rounds = r.Int(0);
        sum.answers = r.Int(1);
    }
    Statement first(db_, "SELECT coalesce(min(answered_at), '') FROM answers WHERE file = ?1");
    first.Bind(1, file);
    if (first.Step()) sum.first = first.Text(0);
    Statement last(db_, "SELECT coalesce(max(answered_at), '') FROM answers WHERE file = ?1");
    last.Bind(1, file);
    if (last.Step()) sum.last = last.Text(0);
    return sum;
}

void HistoryStore::ForEachAnswer(const std::string& file,
                                 const std::function<void(const StoredAnswer&)>& each) {
    Statement s(db_,
                "SELECT round, answered_at, file, question, correct, chosen, verdict, seconds FROM answers "
                "WHERE file = ?1 ORDER BY id");
    s.Bind(1, file);
    while (s.Step()) {
        StoredAnswer row;
        row.round = s.Int(0);
        row.answer.answeredAt = s.Text(1);
        row.answer.file = s.Text(2);
        row.answer.key = {s.Text(3), s.Text(4)};
        if (!s.Null(5)) row.answer.chosen = s.Text(5);
        const std::string v = s.Text(6);
        row.answer.verdict = v == "correct"   ? Verdict::Correct
                             : v == "timeout" ? Verdict::TimeOut
                                              : Verdict::Wrong;
        row.answer.seconds = s.Real(7);
        each(row);
    }
}

void HistoryStore::RebuildStats(const QuestionKey* key) {
    if (!hasStats_) return;
    if (key) {
        Statement d(db_, "DELETE FROM question_stats WHERE question = ?1 AND correct = ?2");
        d.Bind(1, key->question).Bind(2, key->correct).Run();
        Statement i(db_, (std::string("INSERT INTO question_stats ") + kStatsSelect +
                          "WHERE question = ?1 AND correct = ?2 GROUP BY question, correct")
                             .c_str());
        i.Bind(1, key->question).Bind(2, key->correct).Run();
    } else {
        Exec("DELETE FROM question_stats");
        Exec((std::string("INSERT INTO question_stats ") + kStatsSelect + "GROUP BY question, correct")
                 .c_str());
    }
}

void HistoryStore::Rename(const std::string& file, const QuestionKey& from, const QuestionKey& to) {
    if (from == to) return;
    InTransaction([&] {
        Statement u(db_,
                    "UPDATE answers SET question = ?3, correct = ?4 WHERE file = ?5 AND question = ?1 AND "
                    "correct = ?2");
        u.Bind(1, from.question)
            .Bind(2, from.correct)
            .Bind(3, to.question)
            .Bind(4, to.correct)
            .Bind(5, file)
            .Run();
        RebuildStats(&from);
        RebuildStats(&to);
    });
}

void HistoryStore::ClearFile(const std::string& file) {
    InTransaction([&] {
        Statement a(db_, "DELETE FROM answers WHERE file = ?1");
        a.Bind(1, file).Run();
        Statement r(db_, "DELETE FROM rounds WHERE file = ?1");
        r.Bind(1, file).Run();
        RebuildStats(nullptr);
    });
}

}  // namespace questions
