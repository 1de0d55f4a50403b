// The study history's rules (ranking, the weakest round, times, where it lives) and its store
// on real SQLite files: what an answer leaves, and the faults made for real (a folder that
// cannot hold it, a file of garbage, a second connection holding the write lock, a newer
// version, two writers at once, a writer killed in mid-round).
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "questions/HistoryStore.h"
#include "questions/StudyHistory.h"
#include "support/Files.h"

using namespace questions;

namespace {

// The key is made from the order, so two questions with different orders have different keys. An
// empty lastMissed stands for a question that was not missed.
RankedQuestion Q(int order, int64_t answers, int64_t correct, std::string lastMissed = "") {
    RankedQuestion q;
    q.order = order;
    q.key = {"q" + std::to_string(order), "c"};
    q.stats.answers = answers;
    q.stats.correct = correct;
    q.stats.lastMissed = std::move(lastMissed);
    return q;
}

std::vector<int> Orders(const std::vector<RankedQuestion>& qs) {
    std::vector<int> o;
    for (const auto& q : qs) o.push_back(q.order);
    return o;
}

// The correct answer is derived from the question's name, so the same name used under two files
// gives the same key. That is how the figures test gets one question counted across files.
AnswerRecord A(const std::string& file, const std::string& q, Verdict v, const std::string& at) {
    AnswerRecord a;
    a.answeredAt = at;
    a.file = file;
    a.key = {q, "c-" + q};
    // A timeout leaves chosen unset, which the figures test reads back from the database as SQL
    // NULL.
    if (v != Verdict::TimeOut) a.chosen = v == Verdict::Correct ? "c-" + q : "wrong";
    a.verdict = v;
    a.seconds = 1.5;
    return a;
}

// The round's own time is fixed, so where a test sees a later time in a summary, it came from the
// answers.
RoundRecord R(const std::string& file, RoundKind kind = RoundKind::Normal) {
    return {"2026-01-02T03:04:05Z", file, "Title", kind};
}

// A second connection of our own, for reading what the store wrote and holding locks.
struct Db {
    sqlite3* db = nullptr;
    explicit Db(const std::string& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK); }
    ~Db() { sqlite3_close(db); }
    // Gives the first column of the first row as text. A NULL value, an empty result and a failed
    // step all come back as the word NULL, so a broken query shows up as a mismatch in the
    // caller's comparison.
    std::string One(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        std::string out;
        if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_type(s, 0) != SQLITE_NULL)
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        else out = "NULL";
        sqlite3_finalize(s);
        return out;
    }
    // Hands back SQLite's result code instead of checking it, so that the caller can assert on it.
    int Exec(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }
};

// Drops what the opening reports. Tests that look at movedAside or readOnly call
// HistoryStore::Open themselves.
std::unique_ptr<HistoryStore> OpenAt(const std::string& path) {
    HistoryStore::Opening o;
    return HistoryStore::Open(path, o);
}

}  // namespace

TEST(StudyHistoryRules, WeakestFirstByRateThenLastMissThenFileOrder) {
    // The list starts in file order, with each index equal to its question's order, so the numbers
    // expected below can be read straight off these rows.
    std::vector<RankedQuestion> qs = {
        Q(0, 0, 0),                           // never answered
        Q(1, 4, 2, "2026-01-01T00:00:00Z"),   // 50 %, missed on the 1st
        Q(2, 2, 1, "2026-01-03T00:00:00Z"),   // 50 %, missed on the 3rd: before 1
        Q(3, 3, 3),                           // 100 %
        Q(4, 3, 0, "2026-01-01T00:00:00Z"),   // 0 %
        Q(5, 0, 0),                           // never answered, after 0
        Q(6, 10, 5, "2026-01-03T00:00:00Z"),  // 50 %, same miss as 2: file order
        Q(7, 3, 1, "2026-01-02T00:00:00Z"),   // 33 % (exact, not 33 vs 50 rounded)
        Q(8, 5, 5),                           // 100 %, never missed: after 3 by order
    };
    SortWeakestFirst(qs);
    // By rate: 4 has 0/3 and 7 has 1/3. Then come the three at one half: 2 and 6 share the later
    // miss and keep file order, and 1 was missed earlier. The perfect 3 and 8 follow, and the
    // unanswered 0 and 5 come last although their rate has no value.
    EXPECT_EQ(Orders(qs), (std::vector<int>{4, 7, 2, 6, 1, 3, 8, 0, 5}));

    // The weakest round takes the missed ones in that order, capped; 0 means all.
    EXPECT_EQ(WeakestRound(qs, 3), (std::vector<size_t>{0, 1, 2}));
    // The results are indexes into the sorted list, not orders. Five questions carry a miss (4, 7,
    // 2, 6, 1), and they now sit at 0 to 4, so no limit gives exactly these and leaves out the
    // perfect and the unanswered ones.
    EXPECT_EQ(WeakestRound(qs, 0), (std::vector<size_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(WeakestRound(qs, 10).size(), 5u) << "fewer when fewer were missed";
}

TEST(StudyHistoryRules, TimesPathsAndKeys) {
    EXPECT_EQ(IsoUtc(0), "1970-01-01T00:00:00Z");
    // 20455 whole days reach 2026-01-02, and the 11045 seconds left over are 3 h 4 min 5 s.
    EXPECT_EQ(IsoUtc(1767323045), "2026-01-02T03:04:05Z");
    EXPECT_EQ(HistoryPath("/x/data", "/home/u"), "/x/data/kiptest/history.sqlite3");
    EXPECT_EQ(HistoryPath("/x/data/", "/home/u"), "/x/data/kiptest/history.sqlite3");
    EXPECT_EQ(HistoryPath(nullptr, "/home/u"), "/home/u/.local/share/kiptest/history.sqlite3");
    // An empty or relative data folder counts as unset and falls back to the home folder; a
    // relative one would make the place depend on the working directory.
    EXPECT_EQ(HistoryPath("", "/home/u"), "/home/u/.local/share/kiptest/history.sqlite3");
    EXPECT_EQ(HistoryPath("relative", "/home/u"), "/home/u/.local/share/kiptest/history.sqlite3");
    // With neither folder known there is no place for the file, and the empty path says so.
    EXPECT_EQ(HistoryPath(nullptr, nullptr), "");
    EXPECT_EQ(AbsoluteFileName("/a/./b/../c.kqb"), "/a/c.kqb");
    // Shift-JIS "問題" / "正解" stored as UTF-8; "/" kept.
    const QuestionKey k = KeyOf("\x96\xE2/\x91\xE8", "\x90\xB3\x89\xF0");
    EXPECT_EQ(k.question, "問/題");
    EXPECT_EQ(k.correct, "正解");
    // 2/3 is 66.67 %, cut down and not rounded up to 67. With no answers the rate is 0, so the
    // division by zero has to be avoided.
    EXPECT_EQ(RatePercent(2, 3), 66);
    EXPECT_EQ(RatePercent(0, 0), 0);
}

TEST(HistoryStoreTest, RecordsAnswersRoundsAndFigures) {
    const std::string path = TempDir() + "/data/kiptest/history.sqlite3";
    auto store = OpenAt(path);
    // Round 0 asks for a new round. The id that comes back is passed in again to add further
    // answers to the same round.
    const int64_t r1 =
        store->Record(0, R("/f.kqb"), A("/f.kqb", "a", Verdict::Correct, "2026-01-02T03:04:05Z"));
    EXPECT_EQ(store->Record(r1, R("/f.kqb"), A("/f.kqb", "b", Verdict::Wrong, "2026-01-02T03:04:07Z")), r1);
    store->Record(r1, R("/f.kqb"), A("/f.kqb", "a", Verdict::TimeOut, "2026-01-02T03:04:09Z"));
    const int64_t r2 = store->Record(0, R("/f.kqb", RoundKind::Weakest),
                                     A("/f.kqb", "a", Verdict::Correct, "2026-01-03T00:00:00Z"));
    // The same question in another file counts for it too.
    store->Record(0, R("/g.kqb"), A("/g.kqb", "a", Verdict::Correct, "2026-01-04T00:00:00Z"));
    EXPECT_NE(r1, r2);

    Db db(path);
    EXPECT_EQ(db.One("PRAGMA user_version"), "2");
    EXPECT_EQ(db.One("PRAGMA journal_mode"), "wal");
    // Each row is kind, questions, correct. The first round took a correct answer, a wrong one and
    // a timeout, hence 3 and 1.
    EXPECT_EQ(db.One("SELECT group_concat(kind || ':' || questions || ':' || correct, ' ') FROM rounds"),
              "normal:3:1 weakest:1:1 normal:1:1");
    EXPECT_EQ(db.One("SELECT group_concat(coalesce(chosen, 'NULL') || '/' || verdict, ' ') FROM answers "
                     "WHERE file = '/f.kqb' AND round = " +
                     std::to_string(r1)),
              "c-a/correct wrong/wrong NULL/timeout");

    // Four answers across both files: correct, timeout, correct, correct. The timeout counts as an
    // answer and as a miss, so it supplies lastMissed.
    const QuestionStats a = store->Stats({"a", "c-a"});
    EXPECT_EQ(a.answers, 4);
    EXPECT_EQ(a.correct, 3);
    EXPECT_EQ(a.lastAnswered, "2026-01-04T00:00:00Z");
    EXPECT_EQ(a.lastMissed, "2026-01-02T03:04:09Z");
    // An unknown question gives zero figures and not an error.
    EXPECT_EQ(store->Stats({"zz", "c-zz"}).answers, 0);
    // One is b, answered wrongly; the other is a, which timed out once and stays listed despite
    // its later correct answers.
    EXPECT_EQ(store->MissedKeys().size(), 2u);

    // The summary counts one file: a, b and a in the first round and a in the second. The answer
    // in the other file is left out.
    const FileSummary s = store->Summary("/f.kqb");
    EXPECT_EQ(s.rounds, 2);
    EXPECT_EQ(s.answers, 4);
    EXPECT_EQ(s.first, "2026-01-02T03:04:05Z");
    EXPECT_EQ(s.last, "2026-01-03T00:00:00Z");
    const auto rounds = store->Rounds("/f.kqb");
    ASSERT_EQ(rounds.size(), 2u);
    EXPECT_EQ(rounds[0].questions, 3);
    EXPECT_EQ(rounds[1].kind, "weakest");

    // Renamed in one file: that file's answers follow, the other file's stay.
    store->Rename("/f.kqb", {"a", "c-a"}, {"A!", "c-a"});
    // Three of the four answers were given in the renamed file; the fourth belongs to the other
    // file and keeps the old key. The time of the miss has to move along with them.
    EXPECT_EQ(store->Stats({"A!", "c-a"}).answers, 3);
    EXPECT_EQ(store->Stats({"a", "c-a"}).answers, 1);
    EXPECT_EQ(store->Stats({"A!", "c-a"}).lastMissed, "2026-01-02T03:04:09Z");

    // Cleared: this file's rounds and answers go, the figures are counted again.
    store->ClearFile("/f.kqb");
    EXPECT_EQ(store->Summary("/f.kqb").answers, 0);
    EXPECT_EQ(store->Rounds("/f.kqb").size(), 0u);
    EXPECT_EQ(store->Stats({"A!", "c-a"}).answers, 0);
    EXPECT_EQ(store->Stats({"a", "c-a"}).answers, 1);
    EXPECT_EQ(store->Summary("/g.kqb").answers, 1);
    EXPECT_EQ(db.One("PRAGMA integrity_check"), "ok");
}

TEST(HistoryStoreTest, NoPlaceForItIsAnErrorWithItsReason) {
    const std::string dir = TempDir();
    WriteFile(dir + "/file", "x");
    // A folder where the database should be, and a file where its folder should be.
    std::filesystem::create_directories(dir + "/a/kiptest/history.sqlite3");
    for (const std::string& path :
         {dir + "/a/kiptest/history.sqlite3", dir + "/file/kiptest/history.sqlite3"}) {
        try {
            OpenAt(path);
            ADD_FAILURE() << path << " opened";
        } catch (const HistoryError& e) {
            // This must not be Busy, the kind that Writer below answers by trying again: waiting
            // would not help here.
            EXPECT_EQ(e.kind(), HistoryError::Kind::Other);
            EXPECT_STRNE(e.what(), "");
        }
    }
}

TEST(HistoryStoreTest, AReadOnlyFolderIsAnError) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    const std::string dir = TempDir() + "/ro";
    std::filesystem::create_directories(dir);
    // Reading and entering stay allowed but creating files does not, so the failure comes from
    // making the database.
    chmod(dir.c_str(), 0555);
    EXPECT_THROW(OpenAt(dir + "/history.sqlite3"), HistoryError);
    // EXPECT_THROW does not end the test, so this runs either way and leaves a folder that can be
    // cleaned up.
    chmod(dir.c_str(), 0755);
}

TEST(HistoryStoreTest, GarbageIsMovedAsideByteForByteAndAFreshOneBegins) {
    const std::string dir = TempDir();
    const std::string path = dir + "/history.sqlite3";
    std::string garbage = "this is no database\n";
    // Steps of 7 run through all 256 byte values, zero bytes and high bytes included, so a copy
    // that treated the file as text would show in the comparison below.
    for (int i = 0; i < 2000; ++i) garbage += static_cast<char>(i * 7);
    WriteFile(path, garbage);
    HistoryStore::Opening o;
    auto store = HistoryStore::Open(path, o);
    ASSERT_FALSE(o.movedAside.empty());
    EXPECT_EQ(std::filesystem::path(o.movedAside).parent_path(), std::filesystem::path(dir));
    EXPECT_EQ(ReadFile(o.movedAside), garbage);
    store->Record(0, R("/f"), A("/f", "a", Verdict::Wrong, "2026-01-02T03:04:05Z"));
    EXPECT_EQ(store->Summary("/f").answers, 1);
    // Closes the connection before the same file is opened again and then overwritten.
    store.reset();

    // A database whose pages are damaged: the same, and the earlier one stays where it is.
    {
        auto s = OpenAt(path);
        // Passing round 0 each time starts a new round for each answer; 300 of them make the file
        // large enough to have pages worth damaging.
        for (int i = 0; i < 300; ++i)
            s->Record(0, R("/f"), A("/f", "q" + std::to_string(i), Verdict::Wrong, "2026-01-02T03:04:05Z"));
    }
    {
        Db db(path);
        // The first column is the busy flag, and 0 means the checkpoint ran through. It moves
        // everything from the WAL into the main file and empties the WAL; otherwise the bytes read
        // below would be incomplete, and replaying the WAL could cover the damage.
        ASSERT_EQ(db.One("PRAGMA wal_checkpoint(TRUNCATE)"), "0");
    }
    std::string bytes = ReadFile(path);
    ASSERT_GT(bytes.size(), 8192u);
    // The first 4096 bytes, header included, stay whole, so the file still looks like a database.
    // Unlike the garbage above, this damage has to be found in the later pages.
    for (size_t i = 4096 + 100; i < bytes.size(); i += 97) bytes[i] = static_cast<char>(0xA5);
    WriteFile(path, bytes);
    HistoryStore::Opening o2;
    auto again = HistoryStore::Open(path, o2);
    ASSERT_FALSE(o2.movedAside.empty());
    // The second file set aside needs a name of its own, or it would replace the first one.
    EXPECT_NE(o2.movedAside, o.movedAside);
    EXPECT_EQ(ReadFile(o2.movedAside), bytes);
    EXPECT_EQ(ReadFile(o.movedAside), garbage);
    EXPECT_EQ(again->Summary("/f").answers, 0);
}

TEST(HistoryStoreTest, ASecondConnectionHoldingTheWriteLockMakesItBusyNotStuck) {
    const std::string path = TempDir() + "/history.sqlite3";
    auto store = OpenAt(path);
    Db other(path);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would not take it until the first
    // write.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    const auto t0 = std::chrono::steady_clock::now();
    try {
        store->Record(0, R("/f"), A("/f", "a", Verdict::Correct, "2026-01-02T03:04:05Z"));
        ADD_FAILURE() << "written under another's lock";
    } catch (const HistoryError& e) {
        EXPECT_EQ(e.kind(), HistoryError::Kind::Busy);
    }
    // The store may wait a little for the lock, but it has to give up within this bound.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
    // Reading goes on meanwhile (WAL).
    EXPECT_EQ(store->Summary("/f").answers, 0);
    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    // The same store has to work again once the lock is free. The count of 1 also shows that the
    // refused attempt left nothing behind.
    store->Record(0, R("/f"), A("/f", "a", Verdict::Correct, "2026-01-02T03:04:05Z"));
    EXPECT_EQ(store->Summary("/f").answers, 1);
}

TEST(HistoryStoreTest, ANewerVersionIsReadNeverWritten) {
    const std::string path = TempDir() + "/history.sqlite3";
    // The temporary store closes at the end of this statement, before the version is changed
    // through another connection.
    OpenAt(path)->Record(0, R("/f"), A("/f", "a", Verdict::Wrong, "2026-01-02T03:04:05Z"));
    {
        Db db(path);
        // 7 lies above 2, the version the store writes itself.
        ASSERT_EQ(db.Exec("PRAGMA user_version = 7"), SQLITE_OK);
    }
    HistoryStore::Opening o;
    auto store = HistoryStore::Open(path, o);
    EXPECT_TRUE(o.readOnly);
    EXPECT_EQ(store->Summary("/f").answers, 1);
    EXPECT_EQ(store->MissedKeys().size(), 1u);
    EXPECT_THROW(store->Record(0, R("/f"), A("/f", "b", Verdict::Wrong, "2026-01-02T03:04:05Z")),
                 HistoryError);
    EXPECT_THROW(store->ClearFile("/f"), HistoryError);
    store.reset();
    Db db(path);
    EXPECT_EQ(db.One("SELECT count(*) FROM answers"), "1");
    EXPECT_EQ(db.One("PRAGMA user_version"), "7");
}

namespace {
// In a child: records `n` answers under `tag`, writing one byte to `fd` after each commit.
[[noreturn]] void Writer(const std::string& path, const std::string& tag, int n, int fd) {
    // The exit code is all the parent learns: 0 for success, 2 for an exception, 3 when a byte
    // could not be written to the pipe.
    int code = 0;
    try {
        // Opened after the fork, because an SQLite connection must not be carried into a child
        // process.
        auto store = OpenAt(path);
        // Stays 0 until the first record succeeds. When Record throws, the assignment does not
        // happen, so the retry goes on with the same round.
        int64_t round = 0;
        for (int i = 0; i < n; ++i) {
            for (int attempt = 0;; ++attempt) {
                try {
                    round = store->Record(round, R("/f"),
                                          A("/f", tag + std::to_string(i), Verdict::Correct, "t"));
                    break;
                } catch (const HistoryError& e) {
                    // Only a busy database is tried again. Attempts 0 to 50 may fail; the 52nd
                    // failure in a row, like any other error, ends the child with code 2.
                    if (e.kind() != HistoryError::Kind::Busy || attempt > 50) throw;
                }
            }
            // The byte goes out after Record has returned, so the parent can't count an answer
            // that was not yet committed.
            if (fd >= 0 && write(fd, "x", 1) != 1) code = 3;
        }
    } catch (...) {
        code = 2;
    }
    // Leaves without running exit handlers or flushing output buffers copied from the parent, and
    // keeps the child from returning into the test runner.
    _exit(code);
}
}  // namespace

TEST(HistoryStoreTest, TwoCopiesWritingAtOnceKeepEveryAnswer) {
    const std::string path = TempDir() + "/history.sqlite3";
    OpenAt(path);  // made once, as the first copy to start would
    std::vector<pid_t> kids;
    for (const char* tag : {"x", "y"}) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // The child does not come back from Writer, so the lines after this run in the parent
        // alone. The tags keep the two writers' questions apart.
        if (pid == 0) Writer(path, tag, 300, -1);
        kids.push_back(pid);
    }
    for (pid_t pid : kids) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    Db db(path);
    EXPECT_EQ(db.One("SELECT count(*) FROM answers"), "600");
    // Each round keeps its own count, so this sum would fall short if a counter update were lost
    // even though the answers were all there.
    EXPECT_EQ(db.One("SELECT sum(questions) FROM rounds"), "600");
}

TEST(HistoryStoreTest, AWriterKilledInMidRoundLosesNothingCommitted) {
    const std::string path = TempDir() + "/history.sqlite3";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        // Far more answers than the parent waits for, so the writer is still busy when the kill
        // arrives.
        Writer(path, "k", 1000000, fds[1]);
    }
    // The parent must give up its write end, or the pipe would not report its end after the
    // child's death and the draining loop below would block.
    close(fds[1]);
    // Killed after 200 commits, while it goes on writing.
    char c;
    int committed = 0;
    while (committed < 200 && read(fds[0], &c, 1) == 1) ++committed;
    ASSERT_EQ(committed, 200) << "the writer stopped early";
    // SIGKILL cannot be caught, so the child gets no chance to close its store.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    while (read(fds[0], &c, 1) == 1) ++committed;  // commits reported before the kill landed
    close(fds[0]);

    auto store = OpenAt(path);  // opens, checks, takes over the WAL
    const int64_t kept = store->Summary("/f").answers;
    // Each byte follows its commit, so no counted answer may be missing. One more is possible when
    // the kill falls between commit and byte: 230 bytes allow 230 or 231 answers.
    EXPECT_GE(kept, committed);
    EXPECT_LE(kept, committed + 1) << "at most the answer being written when it was killed";
    Db db(path);
    EXPECT_EQ(db.One("PRAGMA integrity_check"), "ok");
    // If an answer and its round's count were committed separately, the kill could leave them one
    // apart.
    EXPECT_EQ(db.One("SELECT sum(questions) FROM rounds"), std::to_string(kept))
        << "round and answers together";
}
