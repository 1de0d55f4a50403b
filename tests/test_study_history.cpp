// The study history through the windows: rounds played with real clicks leave their answers
// in the database; the history window shows them (chart, totals, the weakest-first table, read
// through the accessibility interface); the weakest round plays as the mistakes round does;
// recording can be turned off; the editor's Change takes a record's history along; and the
// history's faults never stop a round and are told once.
#include <sqlite3.h>

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QImage>
#include <QTableWidget>
#include <QWidget>
#include <QtTest/QTest>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "forms/History.h"
#include "questions/StudyHistory.h"
#include "support/HistoryQuery.h"
#include "test_history_support.h"
#include "test_quiz_support.h"

using namespace quiz;

namespace {

// Plays a round to its end: the i-th question answered wrong when `wrong(i)`, the others right.
template <class F>
void PlayRound(F wrong) {
    for (int i = 0; kiptestmain->GetRoundOver() == 0; ++i) {
        ASSERT_LT(i, 60) << "the round does not end";
        AnswerShown(!wrong(i));
    }
}

// Loads ten numbered records and plays the first round, missing the questions at `missAt`
// (by index in the round); returns the records missed.
std::vector<int> FirstRound(const std::vector<int>& missAt) {
    LoadLines(NumberedSet(10));
    Click(kiptestmain->BitBtn3);
    std::vector<int> missed;
    PlayRound([&](int i) {
        const bool miss = std::count(missAt.begin(), missAt.end(), i) > 0;
        if (miss) missed.push_back(Shown());
        return miss;
    });
    return missed;
}

class StudyHistoryTest : public WindowSetTest {};

}  // namespace

TEST_F(StudyHistoryTest, EveryVerdictOfARoundIsRecorded) {
    fake().now = 1767323045;  // 2026-01-02T03:04:05Z
    Header h;
    h.title = S("題名");
    const std::string file = WriteSet(NumberedSet(10, h));
    EXPECT_FALSE(std::filesystem::exists(DbPath())) << "start-up leaves the history alone";
    LoadPath(file);
    Click(kiptestmain->BitBtn3);
    const int first = RecordOnShow();
    Answer(false);
    const int second = RecordOnShow();
    Tick(kiptestmain->GetTimeLimit() + 1);  // timed out
    PlayRound([](int) { return false; });

    EXPECT_EQ(Query("SELECT count(*) FROM rounds"), "1");
    EXPECT_EQ(Query("SELECT kind || '|' || questions || '|' || correct || '|' || title || '|' || started_at "
                    "FROM rounds"),
              "normal|10|8|題名|2026-01-02T03:04:05Z");
    EXPECT_EQ(Query("SELECT file FROM rounds"), file) << "the file's absolute path";
    EXPECT_EQ(Query("SELECT count(*) FROM answers WHERE answered_at = '2026-01-02T03:04:05Z'"), "10");
    EXPECT_EQ(
        Query("SELECT verdict || ' ' || substr(chosen, 1, length(chosen) - 1) || ' ' || correct FROM answers "
              "WHERE question = 'q" +
              std::to_string(first) + "'"),
        "wrong w" + std::to_string(first) + " c" + std::to_string(first));
    EXPECT_EQ(Query("SELECT verdict || ' ' || coalesce(chosen, 'NULL') FROM answers WHERE question = 'q" +
                    std::to_string(second) + "'"),
              "timeout NULL");
    EXPECT_EQ(
        Query("SELECT count(*) FROM answers WHERE verdict = 'correct' AND chosen = correct AND seconds >= 0"),
        "8");

    // The next round is a round of its own; Start in mid-round keeps to the same one.
    Click(kiptestmain->BitBtn3);
    Answer(true);
    EXPECT_EQ(Query("SELECT count(*) || ' ' || max(questions) FROM rounds"), "2 10");
    EXPECT_EQ(Query("SELECT questions FROM rounds ORDER BY id DESC LIMIT 1"), "1");
    EXPECT_TRUE(fake().messages.empty());
}

TEST_F(StudyHistoryTest, RecordingTurnedOffKeepsNothingAndIsRemembered) {
    ASSERT_TRUE(kiptestmain->kirokuwonokosu.Checked()) << "on by default";
    Click(kiptestmain->kirokuwonokosu);
    EXPECT_FALSE(kiptestmain->kirokuwonokosu.Checked());
    FirstRound({0, 1});
    EXPECT_FALSE(kiptestmain->nigate.Enabled()) << "nothing recorded, nothing to practise";
    if (std::filesystem::exists(DbPath())) {
        EXPECT_EQ(Query("SELECT count(*) FROM answers"), "0");
    }

    // The next run starts with it off; turned on again, the next round is kept.
    forms::DestroyWindowSet();
    forms::CreateWindowSet();
    EXPECT_FALSE(kiptestmain->kirokuwonokosu.Checked());
    Click(kiptestmain->kirokuwonokosu);
    FirstRound({0});
    EXPECT_EQ(Query("SELECT count(*) FROM answers"), "10");
}

TEST_F(StudyHistoryTest, WeakestRoundPlaysTheMissedQuestionsWeakestFirst) {
    EXPECT_FALSE(kiptestmain->nigate.Enabled()) << "before a load";
    // Round 1 misses three questions; round 2 answers one of them right again.
    const std::vector<int> missed = FirstRound({0, 3, 6});
    ASSERT_EQ(missed.size(), 3u);
    EXPECT_TRUE(kiptestmain->nigate.Enabled());
    fake().now += 60;
    Click(kiptestmain->BitBtn3);
    EXPECT_FALSE(kiptestmain->nigate.Enabled()) << "during a round";
    PlayRound([&](int) { return false; });
    // Each missed record now has 1 miss in 2 answers (50 %); the others 100 %.

    const std::string bankBefore = kiptestmain->GetBank()->Text();
    Click(kiptestmain->N101);
    Click(kiptestmain->nigate);
    EXPECT_EQ(kiptestmain->Label4.Caption(), "3");
    EXPECT_FALSE(kiptestmain->nigate.Enabled());
    EXPECT_TRUE(kiptestmain->Btn1.Focused());
    std::vector<int> shown;
    PlayRound([&](int) {
        shown.push_back(Shown());
        EXPECT_EQ(kiptestmain->GetBank()->Text(), bankBefore) << "the file's lines stay as they are";
        return false;
    });
    std::sort(shown.begin(), shown.end());
    std::vector<int> expected = missed;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(Query("SELECT kind || ' ' || questions || ' ' || correct FROM rounds ORDER BY id DESC LIMIT 1"),
              "weakest 3 3");
    EXPECT_NE(kiptestmain->Memo1.Text().find(S("誤答はすべて正解しました。")), std::string::npos)
        << "ends as a mistakes round does";
    EXPECT_EQ(kiptestmain->GetBank()->Text(), bankBefore);

    // Capped by the questions per round: All on a 10-record file gives all, "10" gives 10.
    Click(kiptestmain->BitBtn3);
    PlayRound([](int i) { return i < 2; });  // two more misses: at most 5 missed records
    ASSERT_TRUE(kiptestmain->nigate.Enabled());
    Click(kiptestmain->nigate);
    const int32_t size = std::stoi(kiptestmain->Label4.Caption());
    EXPECT_GE(size, 3);
    EXPECT_LE(size, 5);
}

TEST_F(StudyHistoryTest, HistoryWindowShowsChartTotalsAndTheWeakestFirst) {
    fake().now = 1767323045;
    FirstRound({0, 1, 2, 3, 4});  // 50 %
    fake().now += 86400;
    Click(kiptestmain->BitBtn3);
    PlayRound([](int) { return false; });  // 100 %

    THistoryForm& w = OpenHistory();
    ASSERT_TRUE(w.Visible());
    EXPECT_EQ(w.chart_.Values(), (std::vector<int>{50, 100}));
    const QString description = w.chart_.Widget()->accessibleDescription();
    EXPECT_TRUE(description.contains(QString::fromUtf8("1回目")) &&
                description.contains(QStringLiteral("50 %")) && description.contains(QStringLiteral("100 %")))
        << description.toStdString();
    EXPECT_NE(w.summary_.Caption().find(S("回数 2 回")), std::string::npos);
    EXPECT_NE(w.summary_.Caption().find(S("解答 20 問")), std::string::npos);
    EXPECT_NE(w.summary_.Caption().find(questions::LocalDay("2026-01-02T03:04:05Z")), std::string::npos);
    EXPECT_NE(w.summary_.Caption().find(questions::LocalDay("2026-01-03T03:04:05Z")), std::string::npos);

    // The table: the five missed records first (1 of 2 right), then the other five.
    ASSERT_EQ(w.table_.RowCount(), 10);
    for (int r = 0; r < 10; ++r) {
        EXPECT_EQ(CellRead(w, r, 1), "2");
        EXPECT_EQ(CellRead(w, r, 3), r < 5 ? "50 %" : "100 %") << "row " << r;
    }
    EXPECT_EQ(CellRead(w, 0, 0).substr(0, 1), "q");

    // The chart is painted: navy line on white, at the height of the figures.
    QImage image(w.chart_.Widget()->size(), QImage::Format_RGB32);
    w.chart_.Widget()->render(&image);
    int navy = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) navy += image.pixel(x, y) == qRgb(0, 0, 128);
    EXPECT_GT(navy, 50);

    // The keyboard: the table has the focus, Down moves down the rows, Tab goes on to the chart.
    auto* table = qobject_cast<QTableWidget*>(w.table_.Widget());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(w.Window()->focusWidget(), table);
    ClickInto(w.table_);
    const int row = table->currentRow();
    PressKey(Qt::Key_Down);
    EXPECT_EQ(table->currentRow(), row + 1);
    PressKey(Qt::Key_Tab);
    EXPECT_EQ(w.Window()->focusWidget(), w.chart_.Widget());
}

TEST_F(StudyHistoryTest, ExportAndClearThisFilesHistory) {
    FirstRound({0});
    THistoryForm& w = OpenHistory();
    const std::string csv = TempDir() + "/out.csv";
    fake().dialogAnswers.push_back(DialogPath(csv));
    Click(w.exportButton_);
    const std::string bytes = ReadFile(csv);
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(bytes.substr(3, bytes.find("\r\n") - 3),
              "round,answered_at,file,question,correct,chosen,verdict,seconds");
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 11);
    EXPECT_NE(bytes.find(",wrong,"), std::string::npos);

    // Asked first; No keeps everything.
    fake().yesNoAnswers = {false};
    Click(w.clearButton_);
    ASSERT_EQ(fake().yesNoQuestions.size(), 1u);
    EXPECT_EQ(Query("SELECT count(*) FROM answers"), "10");
    fake().yesNoAnswers = {true};
    Click(w.clearButton_);
    EXPECT_EQ(Query("SELECT count(*) FROM answers"), "0");
    EXPECT_EQ(Query("SELECT count(*) FROM rounds"), "0");
    EXPECT_TRUE(w.chart_.Values().empty());
    EXPECT_EQ(CellRead(w, 0, 1), "0");
    EXPECT_FALSE(kiptestmain->nigate.Enabled()) << "nothing missed any more";
}

TEST_F(StudyHistoryTest, EditorsChangeTakesTheHistoryAlong) {
    FirstRound({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});  // every record missed once
    Click(kiptestmain->N3);                      // the editor, on the quiz's lines
    // To the second record, and a new question line and correct answer for it.
    Click(Form1->BitBtn4);
    Click(Form1->BitBtn4);
    const std::string oldQuestion = Form1->Edit3.Text();
    TypeInto(Form1->Edit3, "renamed");
    TypeInto(Form1->Edit4, "fixed");
    Click(Form1->BitBtn5);
    EXPECT_EQ(Query("SELECT count(*) FROM answers WHERE question = 'renamed' AND correct = 'fixed'"), "1");
    EXPECT_EQ(Query("SELECT count(*) FROM answers WHERE question = '" + oldQuestion + "'"), "0");
    EXPECT_EQ(Query("SELECT answers FROM question_stats WHERE question = 'renamed'"), "1");
    // A change of a wrong answer only leaves the history as it is.
    TypeInto(Form1->Edit5, "other wrong");
    Click(Form1->BitBtn5);
    EXPECT_EQ(Query("SELECT count(*) FROM answers WHERE question = 'renamed' AND correct = 'fixed'"), "1");
}

// ---- faults -----------------------------------------------------------------------------------

TEST_F(StudyHistoryTest, NoPlaceForTheHistoryToldOnceAndTheRoundPlaysOn) {
    const std::string dir = TempDir();
    WriteFile(dir + "/plain", "x");
    setenv("XDG_DATA_HOME", (dir + "/plain").c_str(), 1);  // a file where the folder should be
    FirstRound({0});
    ASSERT_EQ(kiptestmain->GetRoundOver(), 1) << "the round ended";
    EXPECT_EQ(kiptestmain->Label2.Caption(), "9 / 10");
    ASSERT_EQ(fake().messages.size(), 1u) << "one message, not one per answer";
    EXPECT_NE(fake().messages[0].text.find(dir + "/plain/kiptest/history.sqlite3"), std::string::npos)
        << fake().messages[0].text;
    Click(kiptestmain->BitBtn3);
    PlayRound([](int) { return true; });
    EXPECT_EQ(fake().messages.size(), 1u);
}

TEST_F(StudyHistoryTest, GarbageIsMovedAsideAndTheMessageSaysWhere) {
    const std::string path = DbPath();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const std::string garbage(5000, '\x5A');
    WriteFile(path, garbage);
    FirstRound({0});
    ASSERT_EQ(fake().messages.size(), 1u);
    const std::vector<std::string> names = FilesIn(std::filesystem::path(path).parent_path().string());
    std::string aside;
    for (const auto& n : names)
        if (n.rfind("history.sqlite3.damaged-", 0) == 0) aside = n;
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(ReadFile(std::filesystem::path(path).parent_path().string() + "/" + aside), garbage);
    EXPECT_NE(fake().messages[0].text.find(aside), std::string::npos) << fake().messages[0].text;
    EXPECT_EQ(Query("SELECT count(*) FROM answers"), "10");
}

TEST_F(StudyHistoryTest, AnotherCopyHoldingTheDatabaseDelaysAnswersButLosesNone) {
    LoadLines(NumberedSet(10));
    Click(kiptestmain->BitBtn3);
    Answer(true);  // the database is made
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Answer(false);
    Answer(true);
    EXPECT_EQ(kiptestmain->Label2.Caption(), "2 / 3") << "the round goes on";
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    PlayRound([](int) { return false; });
    EXPECT_TRUE(fake().messages.empty()) << "no 'database is locked' for the user";
    EXPECT_EQ(Query("SELECT count(*) || ' ' || sum(verdict = 'wrong') FROM answers"), "10 1");
    EXPECT_EQ(Query("SELECT count(*) || ' ' || questions FROM rounds"), "1 10");
}

TEST_F(StudyHistoryTest, ANewerDatabaseIsReadOnlyAndSaysSoOnce) {
    FirstRound({0});
    forms::DestroyWindowSet();
    Exec("PRAGMA user_version = 9");
    forms::CreateWindowSet();
    fake().Reset();
    FirstRound({});
    ASSERT_EQ(fake().messages.size(), 1u);
    EXPECT_NE(fake().messages[0].text.find(S("新しい版")), std::string::npos);
    EXPECT_EQ(Query("SELECT count(*) FROM answers"), "10") << "nothing written";
    EXPECT_TRUE(kiptestmain->nigate.Enabled()) << "read all the same";
}
