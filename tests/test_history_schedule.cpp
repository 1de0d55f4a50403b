// The study history's schedule through the windows: a real version-1 history (made by version
// 1 of the program) upgraded on the first load, with a progress window when that takes a
// while; the answers of rounds played with real clicks keeping the file's time limit and
// moving their questions' states along a clock that crosses days.
#include <sqlite3.h>

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <string>

#include "questions/Fsrs.h"
#include "questions/StudyHistory.h"
#include "support/HistoryFixture.h"
#include "support/HistoryQuery.h"
#include "test_quiz_support.h"

using namespace quiz;

namespace {

void PlayRound(bool allRight = true) {
    for (int i = 0; kiptestmain->GetRoundOver() == 0; ++i) {
        ASSERT_LT(i, 60) << "the round does not end";
        AnswerShown(allRight);
    }
}

// Whether a progress window saying `text` is on show; `buttons`, when given, counts the
// buttons on it that can be seen.
bool ProgressShown(const QString& text, int* buttons = nullptr) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* p = qobject_cast<QProgressDialog*>(w);
        if (!p || !p->isVisible() || p->labelText() != text) continue;
        if (buttons) {
            *buttons = 0;
            for (QPushButton* b : p->findChildren<QPushButton*>()) *buttons += b->isVisible() ? 1 : 0;
        }
        return true;
    }
    return false;
}

const QString kPreparing = QString::fromUtf8("学習記録を準備しています…");

class HistoryScheduleTest : public WindowSetTest {};

}  // namespace

TEST_F(HistoryScheduleTest, AVersion1HistoryIsUpgradedOnTheFirstLoadAndKeepsEveryAnswer) {
    CopyV1History(DbPath());
    Header h;
    h.time = "20";
    LoadLines(NumberedSet(10, h));  // q1..q10, the questions of the history's set.kqb
    EXPECT_TRUE(fake().messages.empty());
    EXPECT_EQ(Query("PRAGMA user_version"), "2");
    EXPECT_EQ(Query("SELECT count(*) || ' ' || count(time_limit) FROM answers"), "35 0");
    EXPECT_EQ(Query("SELECT count(*) FROM rounds"), "8");
    EXPECT_EQ(Query("SELECT answers FROM question_stats WHERE question = 'q7'"), "4");
    EXPECT_FALSE(ProgressShown(kPreparing)) << "a small history needs no progress window";
    // The weakest round still knows the misses version 1 recorded.
    EXPECT_TRUE(kiptestmain->nigate.Enabled());

    // The next round's answers carry the file's time limit and move the states on.
    fake().now = 1767225600 + 40 * 86400;  // 10 February 2026
    Click(kiptestmain->BitBtn3);
    PlayRound();
    EXPECT_EQ(Query("SELECT count(*) FROM answers WHERE time_limit = 20"), "10");
    EXPECT_EQ(Query("SELECT last_day FROM question_stats WHERE question = 'q7'"),
              questions::DayText(questions::LocalDayNumber(fake().now)));
    EXPECT_EQ(Query("SELECT reviews || ' ' || recalled FROM rounds ORDER BY id DESC LIMIT 1"), "10 10")
        << "every answer a review: each question had a state and days have passed";
}

TEST_F(HistoryScheduleTest, AClockCrossingDaysMovesTheStatesAsTheModelSays) {
    fake().now = 1767312000;  // 2 January 2026, 00:00 UTC
    LoadLines(NumberedSet(10));
    Click(kiptestmain->BitBtn3);
    PlayRound(false);  // all missed
    const int64_t day0 = questions::LocalDayNumber(fake().now);
    questions::Schedule expected;
    questions::Apply(expected, day0, questions::Grade::Again);
    EXPECT_EQ(
        Query("SELECT count(*) FROM question_stats WHERE due = '" + questions::DayText(expected.due) + "'"),
        "10");
    EXPECT_EQ(Query("SELECT time_limit FROM answers LIMIT 1"), "12") << "the header's default";

    // Three days on, all right (at once: Good).
    fake().now += 3 * 86400;
    Click(kiptestmain->BitBtn3);
    PlayRound(true);
    const double before = expected.state.stability;
    questions::Apply(expected, day0 + 3, questions::Grade::Good);
    char stability[64];
    std::snprintf(stability, sizeof stability, "%.17g", expected.state.stability);
    EXPECT_EQ(Query("SELECT count(*) FROM question_stats WHERE abs(stability - " + std::string(stability) +
                    ") < 1e-12 AND last_day = '" + questions::DayText(day0 + 3) + "' AND due = '" +
                    questions::DayText(expected.due) + "'"),
              "10");
    EXPECT_EQ(Query("SELECT reviews || ' ' || recalled FROM rounds WHERE id = 2"), "10 10");
    char predicted[64];
    std::snprintf(predicted, sizeof predicted, "%.6f", 10 * questions::Retrievability(before, 3));
    EXPECT_EQ(Query("SELECT printf('%.6f', predicted_recall) FROM rounds WHERE id = 2"), predicted);
}

TEST_F(HistoryScheduleTest, ALongUpgradeShowsAProgressWindow) {
    // Big enough that the upgrade takes well over the half second on a fast, quiet machine.
    CopyV1History(DbPath());
    GrowV1History(DbPath(), "/elsewhere.kqb", 1500000, 100000, 1767225600 - 200 * 86400, 10);
    bool seen = false;
    int buttons = -1;
    QTimer look;
    look.setInterval(100);
    QObject::connect(&look, &QTimer::timeout, [&] { seen = seen || ProgressShown(kPreparing, &buttons); });
    look.start();
    LoadLines(NumberedSet(10));
    look.stop();
    EXPECT_TRUE(seen) << "the progress window was on show during the upgrade";
    EXPECT_EQ(buttons, 0) << "no Cancel: an upgrade is done whole or not at all";
    EXPECT_FALSE(ProgressShown(kPreparing)) << "and is gone";
    EXPECT_EQ(Query("PRAGMA user_version"), "2");
    EXPECT_EQ(Query("SELECT count(*) FROM answers"), "1500035");
    EXPECT_TRUE(fake().messages.empty());
}

TEST_F(HistoryScheduleTest, AHistoryThatCannotBeUpgradedIsReadAndSaysSoOnce) {
    CopyV1History(DbPath());
    Exec("DROP TABLE question_stats");  // another program's doing: the upgrade cannot write it
    LoadLines(NumberedSet(10));
    ASSERT_EQ(fake().messages.size(), 1u);
    EXPECT_NE(fake().messages[0].text.find(S("新しい形に直せませんでした")), std::string::npos);
    EXPECT_TRUE(kiptestmain->nigate.Enabled()) << "read all the same";
    Click(kiptestmain->BitBtn3);
    PlayRound();
    EXPECT_EQ(fake().messages.size(), 1u) << "told once";
    EXPECT_EQ(Query("SELECT count(*) || ' ' || (SELECT user_version FROM pragma_user_version) FROM answers"),
              "35 1")
        << "nothing written";
}
