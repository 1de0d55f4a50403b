#include "questions/HistorySchema.h"

#include <sqlite3.h>

#include <string>

#include "questions/HistorySql.h"

namespace questions::schema {

namespace {

const char* const kTables = R"sql(
CREATE TABLE IF NOT EXISTS rounds(
  id INTEGER PRIMARY KEY,
  started_at TEXT NOT NULL,
  file TEXT NOT NULL,
  title TEXT NOT NULL,
  kind TEXT NOT NULL,
  questions INTEGER NOT NULL DEFAULT 0,
  correct INTEGER NOT NULL DEFAULT 0,
  reviews INTEGER NOT NULL DEFAULT 0,
  predicted_recall REAL NOT NULL DEFAULT 0,
  recalled INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS answers(
  id INTEGER PRIMARY KEY,
  round INTEGER NOT NULL REFERENCES rounds(id),
  answered_at TEXT NOT NULL,
  file TEXT NOT NULL,
  question TEXT NOT NULL,
  correct TEXT NOT NULL,
  chosen TEXT,
  verdict TEXT NOT NULL,
  seconds REAL NOT NULL,
  time_limit INTEGER);
CREATE TABLE IF NOT EXISTS question_stats(
  question TEXT NOT NULL,
  correct TEXT NOT NULL,
  answers INTEGER NOT NULL,
  correct_answers INTEGER NOT NULL,
  last_answered TEXT NOT NULL,
  last_missed TEXT,
  stability REAL,
  difficulty REAL,
  last_day TEXT,
  due TEXT,
  PRIMARY KEY(question, correct)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS rounds_by_file ON rounds(file);
CREATE INDEX IF NOT EXISTS answers_by_file ON answers(file, answered_at);
CREATE INDEX IF NOT EXISTS answers_by_question ON answers(question, correct);
)sql";

// The questions due by a day, with what the review needs of them, read from the index alone.
const char* const kDueIndex =
    "CREATE INDEX IF NOT EXISTS question_stats_by_due ON question_stats(due, last_day, stability, "
    "difficulty)";

// Version 2's columns: table, name, definition.
struct NewColumn {
    const char* table;
    const char* name;
    const char* definition;
};
const NewColumn kNewColumns[] = {
    {"rounds", "reviews", "INTEGER NOT NULL DEFAULT 0"},
    {"rounds", "predicted_recall", "REAL NOT NULL DEFAULT 0"},
    {"rounds", "recalled", "INTEGER NOT NULL DEFAULT 0"},
    {"answers", "time_limit", "INTEGER"},
    {"question_stats", "stability", "REAL"},
    {"question_stats", "difficulty", "REAL"},
    {"question_stats", "last_day", "TEXT"},
    {"question_stats", "due", "TEXT"},
};

// Another copy may be upgrading the same database, which takes seconds on a big history.
constexpr int kUpgradeWaitMilliseconds = 10000;

template <class F>
void inTransaction(sqlite3* db, F&& body) {
    sql::Exec(db, "BEGIN IMMEDIATE");
    try {
        body();
        sql::Exec(db, "COMMIT");
    } catch (...) {
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace

void Create(sqlite3* db) {
    inTransaction(db, [&] {
        sql::Exec(db, kTables);
        sql::Exec(db, kDueIndex);
        sql::Exec(db, "PRAGMA user_version = 2");
    });
}

void Upgrade(sqlite3* db, const HistoryProgress& progress) {
    sqlite3_busy_timeout(db, kUpgradeWaitMilliseconds);
    try {
        inTransaction(db, [&] {
            // The usual wait again once the write lock is held.
            sqlite3_busy_timeout(db, sql::kBusyMilliseconds);
            if (sql::Scalar(db, "PRAGMA user_version") != 1) return;  // upgraded meanwhile
            // A database set back to version 1 by hand (README: to rebuild the figures) has
            // some of them already.
            for (const NewColumn& c : kNewColumns)
                if (!sql::HasColumn(db, c.table, c.name))
                    sql::Exec(db, (std::string("ALTER TABLE ") + c.table + " ADD COLUMN " + c.name + " " +
                                   c.definition)
                                      .c_str());
            AnswerFold fold;
            schedule::FoldAnswers(db, fold, nullptr, progress);
            schedule::WriteAll(db, fold);
            sql::Exec(db, kDueIndex);
            sql::Exec(db, "PRAGMA user_version = 2");
        });
    } catch (...) {
        sqlite3_busy_timeout(db, sql::kBusyMilliseconds);
        throw;
    }
}

}  // namespace questions::schema
