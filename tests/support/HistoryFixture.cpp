/*
 * Builds large histories by running SQL directly on a copied database instead of answering
 * questions one at a time. The answers are generated first, then the rounds and the per-question
 * figures are computed from them, so the three tables agree. Any SQL error ends the process, which
 * leaves the open transaction uncommitted.
 */
#include "support/HistoryFixture.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {
void exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "history fixture: %s\n%s\n", error ? error : "?", sql.c_str());
        std::exit(1);
    }
}

// Makes an SQL string literal by doubling single quotes: it's becomes 'it''s'.
std::string quoted(const std::string& text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("''") : std::string(1, c);
    return q + "'";
}
}  // namespace

void CopyV1History(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Replaces a history already at `path`, so earlier growth is dropped.
    std::filesystem::copy_file(std::string(KIPTEST_TEST_DATA) + "/history-v1.sqlite3", path,
                               std::filesystem::copy_options::overwrite_existing);
}

void GrowV1History(const std::string& path, const std::string& file, int64_t answers, int64_t questions,
                   int64_t firstSecond, int64_t stepSeconds, int64_t perRound) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "history fixture: cannot open %s\n", path.c_str());
        std::exit(1);
    }
    const std::string n = std::to_string(questions), f = quoted(file);
    // A negative cache_size counts KiB, so this allows 256 MiB.
    exec(db, "PRAGMA cache_size = -262144");
    exec(db, "BEGIN IMMEDIATE");
    // Fixes the first new round number before anything is inserted; later statements use it to
    // tell new answers from old. An empty rounds table gives 1.
    exec(db, "CREATE TEMP TABLE first AS SELECT coalesce(max(id), 0) + 1 AS round FROM rounds");
    // The indexes made again afterwards, in one sort each, rather than grown an answer at a time.
    exec(db, "DROP INDEX answers_by_file");
    exec(db, "DROP INDEX answers_by_question");
    // `answers` must be at least 1, because the row i = 0 is produced before the limit is tested.
    // With 3 questions and 1000 answers per round, i = 7 is q2 with correct answer c2, chosen 'w'
    // and wrong, while i = 1000 opens the second new round.
    exec(db,
         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
             std::to_string(answers - 1) +
             ") INSERT INTO answers(round, answered_at, file, question, correct, chosen, verdict, seconds) "
             "SELECT (SELECT round FROM first) + i / " +
             std::to_string(perRound) + ", strftime('%Y-%m-%dT%H:%M:%SZ', " + std::to_string(firstSecond) +
             " + i * " + std::to_string(stepSeconds) + ", 'unixepoch'), " + f + ", 'q' || (i % " + n +
             " + 1), 'c' || (i % " + n + " + 1), CASE WHEN i % 7 = 0 THEN 'w' ELSE 'c' || (i % " + n +
             " + 1) END, CASE WHEN i % 7 = 0 THEN 'wrong' ELSE 'correct' END, 2.5 FROM n");
    exec(db, "CREATE INDEX answers_by_file ON answers(file, answered_at)");
    exec(db, "CREATE INDEX answers_by_question ON answers(question, correct)");
    exec(db,
         "INSERT INTO rounds(id, started_at, file, title, kind, questions, correct) "
         "SELECT round, min(answered_at), file, 'Grown', 'normal', count(*), sum(verdict = 'correct') "
         "FROM answers WHERE round >= (SELECT round FROM first) GROUP BY round");
    // Version 1's own rebuild of its figures (README).
    exec(db, "DELETE FROM question_stats");
    // Counts the whole answers table, old rows included, which is why the figures are emptied
    // first. The CASE has no ELSE, so right answers yield NULL, which max() skips; a question
    // without a wrong answer gets NULL as its last wrong time.
    exec(db,
         "INSERT INTO question_stats SELECT question, correct, count(*), sum(verdict = 'correct'), "
         "max(answered_at), max(CASE WHEN verdict <> 'correct' THEN answered_at END) FROM answers "
         "GROUP BY question, correct");
    exec(db, "COMMIT");
    exec(db, "DROP TABLE first");
    // Has to come after COMMIT, as a checkpoint cannot run inside a write transaction. In WAL mode
    // it moves the log's content into the main file, which then holds the full history by itself.
    exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_close(db);
}
