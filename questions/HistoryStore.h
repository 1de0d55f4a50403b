#pragma once
// The study history on disk: an SQLite database (the C library, through HistorySql's small
// wrappers), one transaction per answer, in WAL mode so that a second copy of the program
// reads and writes beside this one. Its shape is the user's to read with their own tools, so
// it is fixed and versioned by PRAGMA user_version (HistorySchema, README, help):
//
//   rounds(id, started_at, file, title, kind, questions, correct,
//          reviews, predicted_recall, recalled)
//   answers(id, round, answered_at, file, question, correct, chosen, verdict, seconds,
//           time_limit)
//   question_stats(question, correct, answers, correct_answers, last_answered, last_missed,
//                  stability, difficulty, last_day, due)
//
// question_stats and the rounds' figures are derived from answers: kept up to date in the same
// transaction as each answer, and rebuilt from answers whenever answers change otherwise
// (HistorySchedule). They let the history window rank a file's questions, and the quiz find
// the questions due today, without reading a million answers.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "questions/HistorySchedule.h"
#include "questions/HistorySql.h"
#include "questions/Review.h"
#include "questions/StudyHistory.h"

struct sqlite3;

namespace questions {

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
    Calibration reviews;      // the model's predictions against the file's answers
};

// One row of `answers`, as exported.
struct StoredAnswer {
    int64_t round = 0;
    AnswerRecord answer;
};

class HistoryStore {
public:
    static constexpr int kVersion = 2;

    // What Open found.
    struct Opening {
        // Why the database is read and never written.
        enum class ReadOnly {
            No,
            Newer,        // made by a newer version
            File,         // the file cannot be written
            NotUpgraded,  // a version-1 database whose upgrade failed (`reason`)
        };
        bool readOnly = false;
        ReadOnly why = ReadOnly::No;
        std::string reason;
        std::string movedAside;  // a damaged database was renamed to this; a fresh one began
        bool upgraded = false;   // a version-1 database was upgraded
    };

    // Opens the database at `path` (folders made as needed), creating it if there is none,
    // and upgrading it if an earlier version made it (`progress` hears how far that has
    // come). A file that is not a database, or is a damaged one, is renamed aside (with its
    // WAL file) and a fresh one is made. A database this version cannot write is read, its
    // schedule worked out in memory from its answers. HistoryError (Other) when it cannot be
    // opened or made. `checkPages` reads every page first (PRAGMA quick_check), half a second
    // on a million answers: worth it once damage has shown itself, too slow for every first
    // load.
    static std::unique_ptr<HistoryStore> Open(const std::string& path, Opening& opening,
                                              bool checkPages = true, const HistoryProgress& progress = {});
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    const std::string& Path() const { return path_; }
    bool ReadOnly() const { return readOnly_; }

    // Records one answer in one transaction, beginning the round first when `round` is 0;
    // returns the round's id. The question's figures and schedule and the round's reviews
    // follow in the same transaction. HistoryError on failure, with nothing written.
    int64_t Record(int64_t round, const RoundRecord& newRound, const AnswerRecord& answer);

    // The figures and schedule of one question (zero answers when it has none).
    QuestionStats Stats(const QuestionKey& key);
    // Every question with at least one miss.
    std::vector<QuestionKey> MissedKeys();
    // Every question due on or before `lastDay` (a day number, Fsrs.h), with its schedule.
    void ForEachDue(int64_t lastDay,
                    const std::function<void(std::string_view question, std::string_view correct,
                                             const Schedule&)>& each);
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
    HistoryStore(sqlite3* db, std::string path);
    void Prepare(Opening& opening, const HistoryProgress& progress);
    sql::Statement& Cached(std::unique_ptr<sql::Statement>& slot, const char* sql);
    template <class F>
    void InTransaction(F&& body);

    sqlite3* db_;
    std::string path_;
    bool readOnly_ = false;
    // A database of another version: its schedule, and its figures, folded once from its
    // answers when it was opened.
    std::unique_ptr<AnswerFold> memory_;
    std::unique_ptr<sql::Statement> begin_, commit_, rollback_, newRound_, insertAnswer_, countRound_,
        readStats_, writeStats_;
};

}  // namespace questions
