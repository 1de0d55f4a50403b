// The history window's schedule with a clock that moves across days: the columns 次回 (the next
// review) and 記憶 (the chance of recall today), the forecast of the coming days and the
// model's predictions beside the answers, all read as a screen reader reads them; the window
// laid out so that nothing overlaps or leaves it.
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QWidget>
#include <cstdlib>
#include <string>
#include <vector>

#include "forms/History.h"
#include "questions/Fsrs.h"
#include "questions/Review.h"
#include "questions/StudyHistory.h"
#include "test_history_support.h"
#include "test_quiz_support.h"

using namespace quiz;

namespace {

constexpr int64_t kDay = 86400;
const int64_t kJan2 = 1767312000 + 9 * 3600;  // 2 January 2026, 09:00 UTC

template <class F>
void PlayRound(F miss) {
    for (int i = 0; kiptestmain->GetRoundOver() == 0; ++i) {
        ASSERT_LT(i, 60) << "the round does not end";
        const int k = Shown();
        AnswerShown(!miss(k));
    }
}

// The header's text and a label's text as a screen reader reads them.
std::string HeaderRead(THistoryForm& w, int column) {
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(w.table_.Widget());
    return table && table->tableInterface() ? table->tableInterface()->columnDescription(column).toStdString()
                                            : "<no table interface>";
}
std::string LabelRead(platform::Label& l) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(l.Widget());
    return a ? a->text(QAccessible::Name).toStdString() : "<none>";
}

// The row of record k ("qk") in the table.
int RowOf(THistoryForm& w, int k) {
    for (int r = 0; r < w.table_.RowCount(); ++r)
        if (CellRead(w, r, 0) == "q" + std::to_string(k)) return r;
    return -1;
}

questions::QuestionStats StatsOf(int k) {
    return kiptestmain->History().Store()->Stats({"q" + std::to_string(k), "c" + std::to_string(k)});
}

std::string Forecast(int today, int tomorrow, int week) {
    return "復習予定　今日 " + std::to_string(today) + "問　明日 " + std::to_string(tomorrow) +
           "問　7日以内 " + std::to_string(week) + "問";
}

class HistoryWindowTest : public WindowSetTest {};

}  // namespace

TEST_F(HistoryWindowTest, NextReviewRecallForecastAndPredictionsAcrossDays) {
    fake().now = kJan2;
    LoadLines(NumberedSet(10));
    THistoryForm& w = OpenHistory();
    ASSERT_EQ(w.table_.RowCount(), 10);
    EXPECT_EQ(HeaderRead(w, 5), "次回");
    EXPECT_EQ(HeaderRead(w, 6), "記憶");
    for (int r = 0; r < 10; ++r) {
        EXPECT_EQ(CellRead(w, r, 5), "-") << "never answered";
        EXPECT_EQ(CellRead(w, r, 6), "-");
    }
    EXPECT_EQ(LabelRead(w.forecast_), Forecast(0, 0, 0));
    EXPECT_EQ(LabelRead(w.calibration_), "復習の記録はまだありません");
    w.Hide();

    // Day 0: 1 to 5 missed (due tomorrow), 6 to 10 right at once (Good: due in two days).
    Click(kiptestmain->BitBtn3);
    PlayRound([](int k) { return k <= 5; });
    OpenHistory();
    const int64_t day0 = questions::LocalDayNumber(fake().now);
    EXPECT_EQ(LabelRead(w.forecast_), Forecast(0, 5, 10));
    EXPECT_EQ(LabelRead(w.calibration_), "復習の記録はまだありません") << "first answers predict nothing";
    EXPECT_EQ(CellRead(w, RowOf(w, 3), 5), questions::DisplayDayText(day0 + 1));
    EXPECT_EQ(CellRead(w, RowOf(w, 8), 5), questions::DisplayDayText(StatsOf(8).schedule.due));
    EXPECT_EQ(CellRead(w, RowOf(w, 8), 6), "100 %") << "answered today";
    w.Hide();

    // Day 3: all right. Ten reviews, each predicted by the curve at three days.
    fake().now += 3 * kDay;
    std::vector<double> before;
    for (int k = 1; k <= 10; ++k) before.push_back(StatsOf(k).schedule.state.stability);
    Click(kiptestmain->BitBtn3);
    PlayRound([](int) { return false; });
    double predicted = 0;
    for (double s : before) predicted += questions::Retrievability(s, 3);
    OpenHistory();
    EXPECT_EQ(LabelRead(w.calibration_), "予測 " + std::to_string(questions::PercentDown(predicted / 10)) +
                                             "% / 実際 100%（復習 10回）");

    // Day 9, nothing played since: recall has fallen, reviews fall due.
    fake().now += 6 * kDay;
    const int64_t today = questions::LocalDayNumber(fake().now);
    w.Hide();
    OpenHistory();
    questions::Forecast f;
    for (int k = 1; k <= 10; ++k) {
        const questions::QuestionStats st = StatsOf(k);
        f.Add(st.schedule, today);
        const int r = RowOf(w, k);
        EXPECT_EQ(CellRead(w, r, 5), questions::DisplayDayText(st.schedule.due)) << k;
        EXPECT_EQ(
            CellRead(w, r, 6),
            std::to_string(questions::PercentDown(questions::RetrievabilityOn(st.schedule, today))) + " %")
            << k;
        EXPECT_NE(CellRead(w, r, 6), "100 %");
    }
    EXPECT_EQ(LabelRead(w.forecast_), Forecast(f.today, f.tomorrow, f.week));
    EXPECT_GT(f.today, 0);
    EXPECT_TRUE(fake().messages.empty());
}

TEST_F(HistoryWindowTest, TheLinesFitTheWindowAndNothingOverlaps) {
    LoadLines(NumberedSet(3));
    THistoryForm& w = OpenHistory();
    const QWidget* client = w.fileLabel_.Widget()->parentWidget();
    ASSERT_NE(client, nullptr);
    std::vector<platform::Control*> stack = {&w.fileLabel_,   &w.chart_, &w.summary_,     &w.forecast_,
                                             &w.calibration_, &w.table_, &w.exportButton_};
    for (size_t i = 0; i < stack.size(); ++i) {
        platform::Control* c = stack[i];
        EXPECT_GE(c->Left(), 0);
        EXPECT_LE(c->Left() + c->Width(), client->width()) << i;
        EXPECT_LE(c->Top() + c->Height(), client->height()) << i;
        if (i > 0) {
            EXPECT_GE(c->Top(), stack[i - 1]->Top() + stack[i - 1]->Height()) << "control " << i;
        }
    }
    EXPECT_LE(w.closeButton_.Left() + w.closeButton_.Width(), client->width());
    EXPECT_GE(w.clearButton_.Left(), w.exportButton_.Left() + w.exportButton_.Width());
    EXPECT_GE(w.closeButton_.Left(), w.clearButton_.Left() + w.clearButton_.Width());
    // The two new lines in the window's font, not cut off.
    EXPECT_GE(w.forecast_.Width(), w.forecast_.Widget()->sizeHint().width());
}
