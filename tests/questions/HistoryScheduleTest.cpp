// The study history's schedule on real SQLite files: what recording an answer keeps (the time
// limit, the question's state, the round's reviews), the rebuild giving to the last bit what
// recording gave, the upgrade of a real version-1 database (made by version 1 of the program,
// tests/data/history-v1.sqlite3) keeping every answer and round, in one transaction that a
// kill in the middle leaves undone, and the databases this version may only read (a newer
// one, a file it cannot write) scheduled in memory. Then the due records of a file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "questions/DueRecords.h"
#include "questions/Fsrs.h"
#include "questions/HistoryStore.h"
#include "questions/LineList.h"
#include "questions/Review.h"
#include "questions/StudyHistory.h"
#include "support/Environment.h"
#include "support/Files.h"
#include "support/HistoryFixture.h"

using namespace questions;

namespace {

// A connection of the test's own, reading what the store wrote.
struct Db {
    sqlite3* db = nullptr;
    explicit Db(const std::string& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK); }
    ~Db() { sqlite3_close(db); }
    // Every row, each column as text: NULL, integers in decimal, reals to the last bit
    // ("%a"), texts as they are.
    std::vector<std::string> Rows(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db) << sql;
        std::vector<std::string> rows;
        while (s && sqlite3_step(s) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                if (c > 0) row += "|";
                switch (sqlite3_column_type(s, c)) {
                case SQLITE_NULL:
                    row += "NULL";
                    break;
                case SQLITE_INTEGER:
                    row += std::to_string(sqlite3_column_int64(s, c));
                    break;
                case SQLITE_FLOAT: {
                    char text[64];
                    std::snprintf(text, sizeof text, "%a", sqlite3_column_double(s, c));
                    row += text;
                    break;
                }
                default:
                    row += reinterpret_cast<const char*>(sqlite3_column_text(s, c));
                }
            }
            rows.push_back(row);
        }
        sqlite3_finalize(s);
        return rows;
    }
    std::string One(const std::string& sql) {
        const auto rows = Rows(sql);
        return rows.empty() ? "<none>" : rows[0];
    }
    int Exec(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }
};

std::unique_ptr<HistoryStore> OpenAt(const std::string& path, HistoryStore::Opening* opening = nullptr,
                                     const HistoryProgress& progress = {}) {
    HistoryStore::Opening o;
    auto store = HistoryStore::Open(path, o, false, progress);
    if (opening) *opening = o;
    return store;
}

RoundRecord R(const std::string& file, const std::string& at = "2026-01-01T00:00:00Z") {
    return {at, file, "Title", RoundKind::Normal};
}

AnswerRecord A(const std::string& file, const QuestionKey& key, Verdict v, const std::string& at,
               double seconds, std::optional<int32_t> limit) {
    AnswerRecord a;
    a.answeredAt = at;
    a.file = file;
    a.key = key;
    if (v != Verdict::TimeOut) a.chosen = v == Verdict::Correct ? key.correct : "w";
    a.verdict = v;
    a.seconds = seconds;
    a.timeLimit = limit;
    return a;
}

std::string Hex(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", v);
    return text;
}

// The columns version 1 had, to compare before and after an upgrade.
const char* const kV1Answers =
    "SELECT id, round, answered_at, file, question, correct, chosen, verdict, seconds FROM answers ORDER BY "
    "id";
const char* const kV1Rounds =
    "SELECT id, started_at, file, title, kind, questions, correct FROM rounds ORDER BY id";
const char* const kV1Stats =
    "SELECT question, correct, answers, correct_answers, last_answered, last_missed FROM question_stats "
    "ORDER BY question, correct";
const char* const kSchedule =
    "SELECT question, correct, stability, difficulty, last_day, due FROM question_stats ORDER BY question, "
    "correct";
const char* const kReviews = "SELECT id, reviews, predicted_recall, recalled FROM rounds ORDER BY id";

// Each question's schedule folded here from the stored answers with the model's own steps:
// the first answer starts it, a correct answer without a time limit is Good.
std::map<std::pair<std::string, std::string>, Schedule> FoldedHere(const std::string& path) {
    std::map<std::pair<std::string, std::string>, Schedule> out;
    Db db(path);
    for (const std::string& row :
         db.Rows("SELECT question || char(9) || correct || char(9) || answered_at || "
                 "char(9) || verdict FROM answers ORDER BY id")) {
        std::vector<std::string> f;
        size_t from = 0;
        for (size_t tab; (tab = row.find('\t', from)) != std::string::npos; from = tab + 1)
            f.push_back(row.substr(from, tab - from));
        f.push_back(row.substr(from));
        const std::optional<int64_t> day = LocalDayNumber(std::string_view(f[2]));
        if (!day) continue;
        Apply(out[{f[0], f[1]}], *day, f[3] == "correct" ? Grade::Good : Grade::Again);
    }
    return out;
}

}  // namespace

TEST(HistorySchedule, RecordingKeepsTheTimeLimitTheStateAndTheRoundsReviews) {
    TimeZone utc("UTC");
    const std::string path = TempDir() + "/history.sqlite3";
    auto store = OpenAt(path);
    const QuestionKey a{"a", "A"};
    const int64_t jan1 = DayNumber(2026, 1, 1);
    int64_t r = store->Record(0, R("/f"), A("/f", a, Verdict::Wrong, "2026-01-01T09:00:00Z", 3, 10));
    store->Record(r, R("/f"), A("/f", a, Verdict::Correct, "2026-01-01T09:01:00Z", 6, 10));  // Hard
    r = store->Record(0, R("/f"), A("/f", a, Verdict::Correct, "2026-01-05T22:00:00Z", 2, std::nullopt));
    store->Record(r, R("/f"), A("/f", a, Verdict::TimeOut, "2026-01-20T07:00:00Z", 10, 10));

    Schedule s;
    Apply(s, jan1, Grade::Again);
    Apply(s, jan1, Grade::Hard);
    const double before3 = s.state.stability;
    Apply(s, jan1 + 4, Grade::Good);
    const double before4 = s.state.stability;
    Apply(s, jan1 + 19, Grade::Again);

    Db db(path);
    EXPECT_EQ(db.Rows("SELECT coalesce(time_limit, 'NULL') FROM answers ORDER BY id"),
              (std::vector<std::string>{"10", "10", "NULL", "10"}));
    EXPECT_EQ(db.One("SELECT typeof(time_limit) FROM answers WHERE id = 1"), "integer");
    EXPECT_EQ(db.One(kSchedule), "a|A|" + Hex(s.state.stability) + "|" + Hex(s.state.difficulty) + "|" +
                                     DayText(s.lastDay) + "|" + DayText(s.due));
    EXPECT_EQ(db.One("SELECT last_day FROM question_stats"), "2026-01-20");
    const QuestionStats st = store->Stats(a);
    EXPECT_TRUE(st.schedule.known);
    EXPECT_EQ(st.schedule.state.stability, s.state.stability);
    EXPECT_EQ(st.schedule.due, s.due);
    EXPECT_EQ(st.answers, 4);
    EXPECT_EQ(st.correct, 2);

    // The first round checked no prediction; the second two, one recalled.
    EXPECT_EQ(db.Rows(kReviews),
              (std::vector<std::string>{
                  "1|0|0x0p+0|0",
                  "2|2|" + Hex(0.0 + Retrievability(before3, 4) + Retrievability(before4, 15)) + "|1"}));
    const FileSummary sum = store->Summary("/f");
    EXPECT_EQ(sum.reviews.reviews, 2);
    EXPECT_EQ(sum.reviews.recalled, 1);
    EXPECT_EQ(sum.reviews.PredictedPercent(),
              PercentDown((Retrievability(before3, 4) + Retrievability(before4, 15)) / 2));
}

TEST(HistorySchedule, TheRebuildGivesWhatRecordingGave) {
    TimeZone tokyo("Asia/Tokyo");
    const std::string path = TempDir() + "/history.sqlite3";
    auto store = OpenAt(path);
    // Answers of three files to twelve questions over two months: mostly a few hours apart,
    // now and then a clock set back a few days; every verdict, time limits and none.
    std::mt19937 random(20260101);
    const std::vector<std::string> files = {"/f1", "/f2", "/f3"};
    const std::vector<std::optional<int32_t>> limits = {std::nullopt, 4, 10, 30};
    int64_t clock = 1767225600, round = 0;
    std::string file = files[0];
    for (int i = 0; i < 600; ++i) {
        if (i % 9 == 0) {
            round = 0;
            file = files[random() % 3];
        }
        clock += random() % 5 == 0 ? -static_cast<int64_t>(random() % 100000) : random() % 80000;
        const QuestionKey key{"q" + std::to_string(random() % 12), "c"};
        const Verdict v = std::array<Verdict, 4>{Verdict::Correct, Verdict::Correct, Verdict::Wrong,
                                                 Verdict::TimeOut}[random() % 4];
        round = store->Record(
            round, R(file), A(file, key, v, IsoUtc(clock), (random() % 1200) / 100.0, limits[random() % 4]));
    }
    Db db(path);
    const auto recordedStats = db.Rows("SELECT * FROM question_stats ORDER BY question, correct");
    const auto recordedRounds = db.Rows(kReviews);
    ASSERT_EQ(recordedStats.size(), 12u);
    EXPECT_GT(std::stoll(db.One("SELECT sum(reviews) FROM rounds")), 100) << "reviews to compare";

    // Clearing a file that has no answers folds every answer again and writes it all.
    store->ClearFile("/none");
    EXPECT_EQ(db.Rows("SELECT * FROM question_stats ORDER BY question, correct"), recordedStats);
    EXPECT_EQ(db.Rows(kReviews), recordedRounds);

    // A rename folds the two questions again: their rows exactly as a whole rebuild gives
    // them; the rounds' sums of predictions as near as adding and taking away allows.
    store->Rename("/f2", {"q3", "c"}, {"q5", "c"});
    const auto renamedStats = db.Rows("SELECT * FROM question_stats ORDER BY question, correct");
    const auto renamedRounds = db.Rows("SELECT id, reviews, recalled FROM rounds ORDER BY id");
    const auto renamedPredicted = db.Rows("SELECT predicted_recall FROM rounds ORDER BY id");
    store->ClearFile("/none");
    EXPECT_EQ(db.Rows("SELECT * FROM question_stats ORDER BY question, correct"), renamedStats);
    EXPECT_EQ(db.Rows("SELECT id, reviews, recalled FROM rounds ORDER BY id"), renamedRounds);
    const auto rebuiltPredicted = db.Rows("SELECT predicted_recall FROM rounds ORDER BY id");
    ASSERT_EQ(rebuiltPredicted.size(), renamedPredicted.size());
    for (size_t i = 0; i < rebuiltPredicted.size(); ++i)
        EXPECT_NEAR(std::strtod(rebuiltPredicted[i].c_str(), nullptr),
                    std::strtod(renamedPredicted[i].c_str(), nullptr), 1e-9)
            << "round " << i + 1;
    EXPECT_NE(renamedStats, recordedStats);
}

TEST(HistoryUpgrade, AVersion1DatabaseKeepsEveryAnswerAndRoundAndGetsItsStates) {
    TimeZone tokyo("Asia/Tokyo");
    const std::string path = TempDir() + "/history.sqlite3";
    CopyV1History(path);
    std::vector<std::string> answers, rounds, stats;
    {
        Db db(path);
        ASSERT_EQ(db.One("PRAGMA user_version"), "1") << "the fixture is version 1's";
        answers = db.Rows(kV1Answers);
        rounds = db.Rows(kV1Rounds);
        stats = db.Rows(kV1Stats);
        ASSERT_EQ(answers.size(), 35u);
        ASSERT_EQ(rounds.size(), 8u);
    }
    HistoryStore::Opening opening;
    auto store = OpenAt(path, &opening);
    EXPECT_TRUE(opening.upgraded);
    EXPECT_FALSE(opening.readOnly);

    Db db(path);
    EXPECT_EQ(db.One("PRAGMA user_version"), "2");
    EXPECT_EQ(db.Rows(kV1Answers), answers) << "every answer as it was";
    EXPECT_EQ(db.Rows(kV1Rounds), rounds) << "every round as it was";
    EXPECT_EQ(db.Rows(kV1Stats), stats) << "the figures counted as before";
    EXPECT_EQ(db.One("SELECT count(*) FROM answers WHERE time_limit IS NULL"), "35");
    EXPECT_EQ(db.One("SELECT count(*) FROM sqlite_schema WHERE name = 'question_stats_by_due'"), "1");
    EXPECT_EQ(db.One("PRAGMA integrity_check"), "ok");

    // Each question's state as the model folds its answers in order, a correct answer Good.
    const auto expected = FoldedHere(path);
    ASSERT_EQ(expected.size(), 12u);
    for (const auto& [key, s] : expected) {
        const QuestionStats st = store->Stats({key.first, key.second});
        EXPECT_EQ(st.schedule.state.stability, s.state.stability) << key.first;
        EXPECT_EQ(st.schedule.state.difficulty, s.state.difficulty) << key.first;
        EXPECT_EQ(st.schedule.lastDay, s.lastDay) << key.first;
        EXPECT_EQ(st.schedule.due, s.due) << key.first;
    }
    EXPECT_GT(store->Summary("/home/user/kiptest/set.kqb").reviews.reviews, 0);

    // Once is enough.
    store.reset();
    HistoryStore::Opening again;
    OpenAt(path, &again);
    EXPECT_FALSE(again.upgraded);

    // README's way to rebuild the derived figures by hand: the counts with its SQL, the rest
    // by setting the version back to 1, which the next start folds again from the answers.
    const auto whole = db.Rows("SELECT * FROM question_stats ORDER BY question, correct");
    const auto reviews = db.Rows(kReviews);
    ASSERT_EQ(
        db.Exec(
            "DELETE FROM question_stats; UPDATE rounds SET reviews = 0, predicted_recall = 0; "
            "INSERT INTO question_stats(question, correct, answers, correct_answers, last_answered, "
            "last_missed) SELECT question, correct, count(*), sum(verdict = 'correct'), max(answered_at), "
            "max(CASE WHEN verdict <> 'correct' THEN answered_at END) FROM answers GROUP BY question, "
            "correct; PRAGMA user_version = 1"),
        SQLITE_OK);
    EXPECT_EQ(db.Rows(kV1Stats), stats);
    OpenAt(path, &again);
    EXPECT_TRUE(again.upgraded);
    EXPECT_EQ(db.Rows("SELECT * FROM question_stats ORDER BY question, correct"), whole);
    EXPECT_EQ(db.Rows(kReviews), reviews);
    EXPECT_EQ(db.One("PRAGMA user_version"), "2");
}

TEST(HistoryUpgrade, TheUpgradeGivesWhatRecordingTheSameAnswersGives) {
    TimeZone newYork("America/New_York");
    const std::string upgraded = TempDir() + "/upgraded.sqlite3", recorded = TempDir() + "/recorded.sqlite3";
    CopyV1History(upgraded);
    // The fixture's answers recorded again, in order, round by round, through this version.
    {
        auto fresh = OpenAt(recorded);
        Db v1(upgraded);
        int64_t lastRound = -1, round = 0;
        for (const std::string& row :
             v1.Rows("SELECT a.round || char(9) || a.answered_at || char(9) || a.file || char(9) || "
                     "a.question || "
                     "char(9) || a.correct || char(9) || a.verdict || char(9) || a.seconds || char(9) || "
                     "r.started_at || char(9) || r.kind FROM answers a JOIN rounds r ON r.id = a.round "
                     "ORDER BY a.id")) {
            std::vector<std::string> f;
            size_t from = 0;
            for (size_t tab; (tab = row.find('\t', from)) != std::string::npos; from = tab + 1)
                f.push_back(row.substr(from, tab - from));
            f.push_back(row.substr(from));
            if (std::stoll(f[0]) != lastRound) {
                lastRound = std::stoll(f[0]);
                round = 0;
            }
            const Verdict v = f[5] == "correct" ? Verdict::Correct
                              : f[5] == "wrong" ? Verdict::Wrong
                                                : Verdict::TimeOut;
            RoundRecord r = R(f[2], f[7]);
            r.kind = f[8] == "mistakes"  ? RoundKind::Mistakes
                     : f[8] == "weakest" ? RoundKind::Weakest
                                         : RoundKind::Normal;
            round = fresh->Record(round, r, A(f[2], {f[3], f[4]}, v, f[1], std::stod(f[6]), std::nullopt));
        }
    }
    OpenAt(upgraded);
    Db a(upgraded), b(recorded);
    EXPECT_EQ(a.Rows("SELECT * FROM question_stats ORDER BY question, correct"),
              b.Rows("SELECT * FROM question_stats ORDER BY question, correct"));
    EXPECT_EQ(a.Rows(kReviews), b.Rows(kReviews));
    EXPECT_EQ(a.Rows("SELECT id, started_at, file, kind, questions, correct FROM rounds ORDER BY id"),
              b.Rows("SELECT id, started_at, file, kind, questions, correct FROM rounds ORDER BY id"));
}

TEST(HistoryUpgrade, ItIsOneTransaction) {
    const std::string path = TempDir() + "/history.sqlite3";
    CopyV1History(path);
    GrowV1History(path, "/big.kqb", 50000, 500, 1767225600, 300);
    int reports = 0;
    int64_t lastDone = -1, total = 0;
    auto store = OpenAt(path, nullptr, [&](int64_t done, int64_t all) {
        // Read from another connection while the upgrade is under way: version 1 as it was.
        if (reports++ == 1) {
            Db other(path);
            EXPECT_EQ(other.One("PRAGMA user_version"), "1");
            EXPECT_EQ(
                other.One("SELECT count(*) FROM pragma_table_info('answers') WHERE name = 'time_limit'"),
                "0");
            EXPECT_EQ(other.One("SELECT count(*) FROM answers"), "50035");
            EXPECT_EQ(
                other.One("SELECT count(*) FROM pragma_table_info('question_stats') WHERE name = 'due'"),
                "0");
        }
        EXPECT_GE(done, lastDone) << "progress only goes forward";
        lastDone = done;
        total = all;
    });
    EXPECT_GE(reports, 3) << "a start, steps and the end";
    EXPECT_EQ(lastDone, total);
    Db other(path);
    EXPECT_EQ(other.One("PRAGMA user_version"), "2");
    EXPECT_EQ(other.One("SELECT count(*) FROM answers"), "50035");
}

TEST(HistoryUpgrade, AKillInTheMiddleLeavesVersion1AsItWas) {
    const std::string path = TempDir() + "/history.sqlite3";
    CopyV1History(path);
    GrowV1History(path, "/big.kqb", 200000, 2000, 1767225600, 60);
    std::vector<std::string> rounds, stats;
    {
        Db db(path);
        rounds = db.Rows(kV1Rounds);
        stats = db.Rows(kV1Stats);
    }
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The upgrade reports its progress from inside its transaction, after the new columns.
        close(fds[0]);
        HistoryStore::Opening o;
        try {
            HistoryStore::Open(path, o, false, [&](int64_t, int64_t) { (void)!write(fds[1], "p", 1); });
        } catch (...) {
            _exit(2);
        }
        (void)!write(fds[1], "d", 1);
        _exit(0);
    }
    close(fds[1]);
    char c = 0;
    ASSERT_EQ(read(fds[0], &c, 1), 1);
    ASSERT_EQ(c, 'p') << "under way";
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    std::string rest;
    while (read(fds[0], &c, 1) == 1) rest += c;
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "killed before it finished (" << rest.size() << " reports)";
    EXPECT_EQ(rest.find('d'), std::string::npos);

    {
        Db db(path);
        EXPECT_EQ(db.One("PRAGMA user_version"), "1");
        EXPECT_EQ(db.One("SELECT count(*) FROM pragma_table_info('answers') WHERE name = 'time_limit'"), "0");
        EXPECT_EQ(db.One("SELECT count(*) FROM answers"), "200035");
        EXPECT_EQ(db.Rows(kV1Rounds), rounds);
        EXPECT_EQ(db.Rows(kV1Stats), stats);
        EXPECT_EQ(db.One("PRAGMA integrity_check"), "ok");
    }
    // The next start upgrades it.
    HistoryStore::Opening o;
    auto store = OpenAt(path, &o);
    EXPECT_TRUE(o.upgraded);
    Db db(path);
    EXPECT_EQ(db.One("PRAGMA user_version"), "2");
    EXPECT_EQ(db.One("SELECT count(*) FROM answers"), "200035");
}

TEST(HistoryUpgrade, DamageFoundOnTheWayMovesTheFileAside) {
    const std::string path = TempDir() + "/history.sqlite3";
    CopyV1History(path);
    GrowV1History(path, "/big.kqb", 20000, 300, 1767225600, 60);
    std::string bytes = ReadFile(path);
    ASSERT_GT(bytes.size(), 200000u);
    for (size_t i = 8192 + 100; i < bytes.size(); i += 97) bytes[i] = static_cast<char>(0xA5);
    WriteFile(path, bytes);
    HistoryStore::Opening o;
    auto store = OpenAt(path, &o);  // no look at every page first: the upgrade's pass finds it
    ASSERT_FALSE(o.movedAside.empty());
    EXPECT_EQ(ReadFile(o.movedAside), bytes) << "kept byte for byte";
    EXPECT_EQ(store->Summary("/big.kqb").answers, 0);
    Db db(path);
    EXPECT_EQ(db.One("PRAGMA user_version"), "2");
}

TEST(HistoryUpgrade, ADatabaseThatCannotBeUpgradedIsReadAsItIs) {
    const std::string path = TempDir() + "/history.sqlite3";
    CopyV1History(path);
    std::vector<std::string> answers;
    {
        // Another program took version 1's derived table away: the upgrade cannot write it.
        Db db(path);
        ASSERT_EQ(db.Exec("DROP TABLE question_stats"), SQLITE_OK);
        answers = db.Rows(kV1Answers);
    }
    HistoryStore::Opening o;
    auto store = OpenAt(path, &o);
    EXPECT_FALSE(o.upgraded);
    EXPECT_TRUE(o.readOnly);
    EXPECT_EQ(o.why, HistoryStore::Opening::ReadOnly::NotUpgraded);
    EXPECT_NE(o.reason.find("question_stats"), std::string::npos) << o.reason;
    // Read all the same, the figures and the schedule from the answers.
    const QuestionStats q7 = store->Stats({"q7", "c7"});
    EXPECT_EQ(q7.answers, 4);
    EXPECT_TRUE(q7.schedule.known);
    EXPECT_EQ(store->MissedKeys().size(), 7u);
    EXPECT_THROW(
        store->Record(0, R("/f"), A("/f", {"x", "y"}, Verdict::Wrong, "2026-02-01T00:00:00Z", 1, 10)),
        HistoryError);
    store.reset();
    Db db(path);
    EXPECT_EQ(db.One("PRAGMA user_version"), "1") << "left as it was";
    EXPECT_EQ(db.One("SELECT count(*) FROM pragma_table_info('answers') WHERE name = 'time_limit'"), "0");
    EXPECT_EQ(db.Rows(kV1Answers), answers);
}

namespace {
// What a store says of every question and of two files, to compare two stores.
std::string Everything(HistoryStore& store) {
    std::string out;
    std::set<std::string> due;
    store.ForEachDue(DayNumber(2100, 1, 1), [&](std::string_view q, std::string_view c, const Schedule& s) {
        due.insert(std::string(q) + "/" + std::string(c) + " " + Hex(s.state.stability) + " " +
                   Hex(s.state.difficulty) + " " + DayText(s.lastDay) + " " + DayText(s.due));
    });
    for (const auto& d : due) out += d + "\n";
    for (const char* q : {"q1", "q3", "q7", "q9"}) {
        const QuestionStats st = store.Stats({q, std::string("c") + (q + 1)});
        out += std::string(q) + " " + std::to_string(st.answers) + " " + std::to_string(st.correct) + " " +
               st.lastAnswered + " " + st.lastMissed + "\n";
    }
    for (const char* file : {"/home/user/kiptest/set.kqb", "/home/user/kiptest/other.kqb"}) {
        const FileSummary s = store.Summary(file);
        out += std::to_string(s.answers) + " " + std::to_string(s.reviews.reviews) + " " +
               std::to_string(s.reviews.recalled) + " " + std::to_string(s.reviews.PredictedPercent()) + "\n";
    }
    out += std::to_string(store.MissedKeys().size());
    return out;
}
}  // namespace

TEST(HistoryReadOnly, ANewerVersionsDatabaseIsScheduledInMemory) {
    const std::string path = TempDir() + "/history.sqlite3";
    CopyV1History(path);
    std::string stored;
    {
        auto store = OpenAt(path);
        stored = Everything(*store);
    }
    ASSERT_NE(stored.find("q7/c7"), std::string::npos);
    {
        Db db(path);
        ASSERT_EQ(db.Exec("PRAGMA user_version = 3"), SQLITE_OK);
        // A newer version may keep its figures otherwise: these are not read.
        ASSERT_EQ(db.Exec("UPDATE question_stats SET stability = 99, due = '2000-01-01'"), SQLITE_OK);
    }
    HistoryStore::Opening o;
    auto store = OpenAt(path, &o);
    EXPECT_TRUE(o.readOnly);
    EXPECT_EQ(o.why, HistoryStore::Opening::ReadOnly::Newer);
    EXPECT_EQ(Everything(*store), stored);
    EXPECT_THROW(
        store->Record(0, R("/f"), A("/f", {"x", "y"}, Verdict::Wrong, "2026-02-01T00:00:00Z", 1, 10)),
        HistoryError);
}

TEST(HistoryReadOnly, AVersion1FileThatCannotBeWrittenIsReadAndScheduledInMemory) {
    // What an upgraded copy says, to compare with.
    std::string stored;
    {
        const std::string copy = TempDir() + "/copy.sqlite3";
        CopyV1History(copy);
        stored = Everything(*OpenAt(copy));
    }
    // A folder others may read: the file, read-only, in it; and one where the user may also
    // make files (SQLite then keeps its shared memory beside the file).
    for (const mode_t folderMode : {mode_t{0755}, mode_t{0777}}) {
        char templ[] = "/tmp/kiptest-readonly-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        const std::string dir = templ, path = dir + "/history.sqlite3";
        CopyV1History(path);
        chmod(path.c_str(), 0444);
        chmod(dir.c_str(), folderMode);
        const std::string before = ReadFile(path);

        // Root may write any file: the reading is done by a user who may not.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
            // A root the user may not enter (a chroot made private to root) hides every folder.
            if (access(dir.c_str(), X_OK) != 0) _exit(20);
            try {
                HistoryStore::Opening o;
                auto store = OpenAt(path, &o);
                if (!o.readOnly || o.why != HistoryStore::Opening::ReadOnly::File) _exit(11);
                if (Everything(*store) != stored) _exit(12);
                try {
                    store->Record(0, R("/f"),
                                  A("/f", {"x", "y"}, Verdict::Wrong, "2026-02-01T00:00:00Z", 1, 10));
                    _exit(13);
                } catch (const HistoryError&) {}
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s\n", e.what());
                _exit(14);
            }
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 20) {
            std::filesystem::remove_all(dir);
            GTEST_SKIP() << "another user cannot reach " << dir << " here";
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "folder " << std::oct << folderMode << ": status " << std::dec << WEXITSTATUS(status);
        EXPECT_EQ(ReadFile(path), before) << "not a byte written";
        std::filesystem::remove_all(dir);
    }
}

TEST(HistoryDue, TheFilesDueRecordsInFileOrder) {
    TimeZone utc("UTC");
    const std::string path = TempDir() + "/history.sqlite3";
    auto store = OpenAt(path);
    // Records: 0 q1, 1 q2, 2 問題 (CP932), 3 q4 (never answered), 4 q2 again, 5 q6.
    LineList lines;
    for (int i = 0; i < 7; ++i) lines.Add("header");
    const std::string mondai = "\x96\xE2\x91\xE8";  // 問題
    for (const auto& [q, c] : std::vector<std::pair<std::string, std::string>>{
             {"q1", "c1"}, {"q2", "c2"}, {mondai, "c3"}, {"q4", "c4"}, {"q2", "c2"}, {"q6", "c6"}})
        for (const std::string& line :
             {std::string("hint"), q, c, std::string("w1"), std::string("w2"), std::string("w3")})
            lines.Add(line);
    // On 1 January: q1, q2 and 問題 missed (due the next day), q6 right (due later); a
    // question the file's code cannot hold, missed, and q1 with another correct answer.
    int64_t r = 0;
    for (const auto& [q, c, v] :
         std::vector<std::tuple<std::string, std::string, Verdict>>{{"q1", "c1", Verdict::Wrong},
                                                                    {"q2", "c2", Verdict::TimeOut},
                                                                    {"問題", "c3", Verdict::Wrong},
                                                                    {"q6", "c6", Verdict::Correct},
                                                                    {"絵\U0001F600", "c3", Verdict::Wrong},
                                                                    {"q1", "other", Verdict::Wrong}})
        r = store->Record(r, R("/f"), A("/f", {q, c}, v, "2026-01-01T10:00:00Z", 2, 10));
    const int64_t jan1 = DayNumber(2026, 1, 1);
    EXPECT_TRUE(DueRecords(lines, *store, jan1).empty()) << "nothing due on the day answered";
    const std::vector<DueRecord> due = DueRecords(lines, *store, jan1 + 1);
    std::vector<int32_t> orders;
    for (const auto& d : due) orders.push_back(d.order);
    EXPECT_EQ(orders, (std::vector<int32_t>{0, 1, 2, 4}));
    for (const auto& d : due) EXPECT_EQ(d.schedule.due, jan1 + 1);
    const int64_t q6Due = store->Stats({"q6", "c6"}).schedule.due;
    ASSERT_GT(q6Due, jan1 + 1);
    EXPECT_EQ(DueRecords(lines, *store, q6Due).size(), 5u);
}
