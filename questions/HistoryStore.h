#pragma once
// The study history on disk: an SQLite database (the C library, through the small wrappers
// below), one transaction per answer, in WAL mode so that a second copy of the program reads
// and writes beside this one. Its shape is the user's to read with their own tools, so it is
// fixed and versioned by PRAGMA user_version (README, help):
//
//   rounds(id, started_at, file, title, kind, questions, correct)
//   answers(id, round, answered_at, file, question, correct, chosen, verdict, seconds)
//   question_stats(question, correct, answers, correct_answers, last_answered, last_missed)
//
// question_stats is derived from answers (kept up to date in the same transaction, and
// rebuilt from answers whenever answers change otherwise): it lets the history window rank a
// file's questions without reading a million answers.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "questions/StudyHistory.h"

struct sqlite3;

namespace questions {

// A failure of the store, with SQLite's (or the system's) reason in `what()`.
class HistoryError : public std::runtime_error {
public:
    enum class Kind {
        Busy,     // another copy holds the database: try again later
        Damaged,  // not a database, or a damaged one
        Other,    // cannot open, create or write (permissions, a full disk, a folder)
    };
    HistoryError(Kind kind, const std::string& reason) : std::runtime_error(reason), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

struct RoundFigures {
    std::string startedAt;
    std::string kind;
    int64_t questions = 0;
    int64_t correct = 0;
};

struct FileSummary {
    int64_t rounds = 0;
    int64_t answers = 0;
    std::string first, last;  // answered_at of the first and last answer; empty: none
};

// One row of `answers`, as exported.
struct StoredAnswer {
    int64_t round = 0;
    AnswerRecord answer;
};

class HistoryStore {
public:
    static constexpr int kVersion = 1;

    // What Open found.
    struct Opening {
        bool readOnly = false;   // made by a newer version: read, never written
        std::string movedAside;  // a damaged database was renamed to this; a fresh one began
    };

    // Opens the database at `path` (folders made as needed), creating it if there is none.
    // A file that is not a database, or is a damaged one, is renamed aside (with its WAL
    // file) and a fresh one is made. HistoryError (Other) when it cannot be opened or made.
    // `checkPages` reads every page first (PRAGMA quick_check), half a second on a million
    // answers: worth it once damage has shown itself, too slow for every first load.
    static std::unique_ptr<HistoryStore> Open(const std::string& path, Opening& opening,
                                              bool checkPages = true);
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    const std::string& Path() const { return path_; }
    bool ReadOnly() const { return readOnly_; }

    // Records one answer in one transaction, beginning the round first when `round` is 0;
    // returns the round's id. HistoryError on failure, with nothing written.
    int64_t Record(int64_t round, const RoundRecord& newRound, const AnswerRecord& answer);

    // The figures of one question (zero answers when it has none).
    QuestionStats Stats(const QuestionKey& key);
    // Every question with at least one miss.
    std::vector<QuestionKey> MissedKeys();
    // The rounds of a file, oldest first; its totals.
    std::vector<RoundFigures> Rounds(const std::string& file);
    FileSummary Summary(const std::string& file);
    // The answers given in a file, oldest first.
    void ForEachAnswer(const std::string& file, const std::function<void(const StoredAnswer&)>& each);

    // The editor changed a record of `file`: its answers there follow it to the new text.
    void Rename(const std::string& file, const QuestionKey& from, const QuestionKey& to);
    // Forgets every round and answer of `file`.
    void ClearFile(const std::string& file);

    // The name a damaged database at `path` is moved to: beside it, not yet taken.
    static std::string AsideName(const std::string& path, const std::string& stamp);

private:
    class Statement;
    HistoryStore(sqlite3* db, std::string path, bool readOnly);
    void Prepare();
    Statement& Cached(std::unique_ptr<Statement>& slot, const char* sql);
    void Exec(const char* sql);
    void RebuildStats(const QuestionKey* key);
    [[noreturn]] void Fail(int code) const;
    template <class F>
    void InTransaction(F&& body);

    sqlite3* db_;
    std::string path_;
    bool readOnly_;
    bool hasStats_ = true;
    std::unique_ptr<Statement> begin_, commit_, rollback_, newRound_, insertAnswer_, countRound_,
        upsertStats_, stats_, statsFromAnswers_;
};

}  // namespace questions
