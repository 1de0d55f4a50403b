// ファイル → 今日の復習 through the windows, with a clock that moves across days: the item's
// place, count and state before a load, between rounds and during one; the round of the due
// questions, the lowest chance of recall first, played over a list of its own and recorded as
// a review; and the history's faults leaving the quiz as it was.
#include <sqlite3.h>

#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "questions/Fsrs.h"
#include "questions/Review.h"
#include "questions/StudyHistory.h"
#include "support/HistoryQuery.h"
#include "test_quiz_support.h"

using namespace quiz;

namespace {

// Plays the round under way to its end, missing the records `miss` says; returns the records
// shown, by number.
template <class F>
std::vector<int> PlayRound(F miss) {
    std::vector<int> shown;
    for (int i = 0; kiptestmain->GetRoundOver() == 0; ++i) {
        if (i > 100) {
            ADD_FAILURE() << "the round does not end";
            break;
        }
        shown.push_back(Shown());
        AnswerShown(!miss(shown.back()));
    }
    return shown;
}

constexpr int64_t kDay = 86400;
const int64_t kJan2 = 1767312000 + 9 * 3600;  // 2 January 2026, 09:00 UTC

std::string Caption() { return kiptestmain->kyounofukushu.Caption(); }

// The file's 30 numbered records, loaded afresh from disk (in their own order).
std::string g_file;
void LoadThirty() {
    if (g_file.empty()) g_file = WriteSet(NumberedSet(30));
    LoadPath(g_file);
}

class TodaysReviewTest : public WindowSetTest {
protected:
    void TearDown() override {
        g_file.clear();
        WindowSetTest::TearDown();
    }
};

}  // namespace

TEST_F(TodaysReviewTest, TheItemFollowsTheWeakestAndIsOffBeforeALoad) {
    QMenu* file = nullptr;
    for (QAction* a : kiptestmain->MainMenu1.Bar()->actions())
        if (a->menu() && a->text() == QString::fromUtf8("ファイル(&F)")) file = a->menu();
    ASSERT_NE(file, nullptr);
    const QList<QAction*> items = file->actions();
    const auto at = [&](platform::MenuItem& item) { return items.indexOf(item.Action()); };
    ASSERT_GE(at(kiptestmain->nigate), 0);
    EXPECT_EQ(at(kiptestmain->kyounofukushu), at(kiptestmain->nigate) + 1);
    EXPECT_EQ(at(kiptestmain->gakushukiroku), at(kiptestmain->kyounofukushu) + 1);
    EXPECT_EQ(kiptestmain->kyounofukushu.Action()->text(), QString::fromUtf8("今日の復習(&T)"));
    EXPECT_FALSE(kiptestmain->kyounofukushu.Enabled()) << "before a load";
    LoadThirty();
    EXPECT_FALSE(kiptestmain->kyounofukushu.Enabled()) << "nothing answered, nothing due";
    EXPECT_EQ(Caption(), S("今日の復習(&T)"));
}

TEST_F(TodaysReviewTest, DueQuestionsAreCountedOfferedAndPlayedAsARoundOfTheirOwn) {
    // Day 0: every record once, 1 to 10 missed.
    fake().now = kJan2;
    LoadThirty();
    Click(kiptestmain->All1);
    Click(kiptestmain->BitBtn3);
    PlayRound([](int k) { return k <= 10; });
    EXPECT_FALSE(kiptestmain->kyounofukushu.Enabled()) << "answered today: due tomorrow at the earliest";
    EXPECT_EQ(Caption(), S("今日の復習(&T)"));

    // Day 1, the file loaded again: the ten missed are due.
    fake().now += kDay;
    LoadThirty();
    EXPECT_TRUE(kiptestmain->kyounofukushu.Enabled());
    EXPECT_EQ(Caption(), S("今日の復習(&T)　10問"));
    EXPECT_EQ(kiptestmain->kyounofukushu.Action()->text(), QString::fromUtf8("今日の復習(&T)\u300010問"));
    const std::string bankBefore = kiptestmain->GetBank()->Text();
    Click(kiptestmain->kyounofukushu);
    EXPECT_EQ(kiptestmain->Label4.Caption(), "10");
    EXPECT_FALSE(kiptestmain->kyounofukushu.Enabled()) << "during a round";
    EXPECT_FALSE(kiptestmain->nigate.Enabled());
    EXPECT_TRUE(kiptestmain->Btn1.Focused());
    std::vector<int> shown = PlayRound([](int k) { return k <= 3; });
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(kiptestmain->GetBank()->Text(), bankBefore) << "the file's lines stay as they were";
    EXPECT_EQ(Query("SELECT kind || ' ' || questions || ' ' || correct || ' ' || reviews FROM rounds "
                    "ORDER BY id DESC LIMIT 1"),
              "review 10 7 10");
    EXPECT_EQ(kiptestmain->Memo1.Text().find(S("誤答はすべて正解しました。")), std::string::npos)
        << "a review is not a round of mistakes";
    // Counted again after the round: all answered today.
    EXPECT_FALSE(kiptestmain->kyounofukushu.Enabled());
    EXPECT_EQ(Caption(), S("今日の復習(&T)"));
    // The round's misses can be set again as after any round.
    EXPECT_TRUE(kiptestmain->gotosaishutsudai.Enabled());

    // Day 4, loaded again: every record due, with different chances of recall; ten of them
    // (the questions per round), the lowest chance first, as the rules order them.
    fake().now += 3 * kDay;
    LoadThirty();
    EXPECT_EQ(Caption(), S("今日の復習(&T)　30問"));
    const int64_t today = questions::LocalDayNumber(fake().now);
    std::vector<questions::DueRecord> due;
    for (int k = 1; k <= 30; ++k) {
        const questions::QuestionStats st =
            kiptestmain->History().Store()->Stats({"q" + std::to_string(k), "c" + std::to_string(k)});
        ASSERT_TRUE(questions::IsDue(st.schedule, today)) << k;
        due.push_back({k - 1, st.schedule});
    }
    std::set<int> expected;
    for (const auto& d : questions::ReviewRound(due, today, 10)) expected.insert(d.order + 1);
    ASSERT_EQ(expected.size(), 10u);
    ASSERT_NE(expected, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10})) << "an order to see";
    Click(kiptestmain->kyounofukushu);
    shown = PlayRound([](int) { return false; });
    EXPECT_EQ(std::set<int>(shown.begin(), shown.end()), expected);
    EXPECT_EQ(Caption(), S("今日の復習(&T)　20問")) << "the other twenty, counted after the round";
    EXPECT_TRUE(kiptestmain->kyounofukushu.Enabled());

    // All: every due one.
    Click(kiptestmain->All1);
    Click(kiptestmain->kyounofukushu);
    EXPECT_EQ(kiptestmain->Label4.Caption(), "20");
    PlayRound([](int) { return false; });
    EXPECT_FALSE(kiptestmain->kyounofukushu.Enabled());
    EXPECT_TRUE(fake().messages.empty());
}

TEST_F(TodaysReviewTest, ANewerHistoryIsStillReviewedFromMemory) {
    fake().now = kJan2;
    LoadThirty();
    Click(kiptestmain->BitBtn3);
    PlayRound([](int) { return true; });  // ten missed
    forms::DestroyWindowSet();
    Exec("PRAGMA user_version = 9");
    forms::CreateWindowSet();
    fake().Reset();
    fake().now = kJan2 + kDay;
    LoadThirty();
    ASSERT_EQ(fake().messages.size(), 1u);
    EXPECT_NE(fake().messages[0].text.find(S("新しい版")), std::string::npos);
    EXPECT_EQ(Caption(), S("今日の復習(&T)　10問"));
    Click(kiptestmain->kyounofukushu);
    EXPECT_EQ(PlayRound([](int) { return false; }).size(), 10u);
    EXPECT_EQ(Query("SELECT count(*) FROM rounds"), "1") << "read, never written";
    EXPECT_EQ(fake().messages.size(), 1u);
}

TEST_F(TodaysReviewTest, AFaultOfTheScheduleIsToldOnceAndTheQuizGoesOn) {
    fake().now = kJan2;
    LoadThirty();
    Click(kiptestmain->BitBtn3);
    PlayRound([](int) { return true; });
    fake().now += kDay;
    // Another program breaks the history's table under the running one.
    Exec("DROP TABLE question_stats");
    LoadThirty();
    EXPECT_FALSE(kiptestmain->kyounofukushu.Enabled());
    ASSERT_EQ(fake().messages.size(), 1u) << "told once";
    Click(kiptestmain->BitBtn3);
    PlayRound([](int) { return false; });
    EXPECT_EQ(kiptestmain->Label2.Caption(), "10 / 10") << "the round played to its end";
    Click(kiptestmain->BitBtn3);
    PlayRound([](int) { return true; });
    EXPECT_EQ(fake().messages.size(), 1u) << "and not again";
}
