// The flow of a quiz round: the order the records come in, the end of a round and its score,
// and Start in the middle of one.
#include <algorithm>

#include "support/Act.h"
#include "test_quiz_support.h"

using platform::Color;
using namespace quiz;

namespace {

// ---- rounds -------------------------------------------------------------------------------

TEST_F(QuizTest, TenRecordsTenPerRoundFirstRoundEndsWithRecordOne) {
    // The fake clock's value is the generator's seed, so an Lcg built from it gives the same first
    // value as the window's own generator.
    const uint32_t seed = static_cast<uint32_t>(fake().now);
    LoadLines(NumberedSet(10));
    Click(kiptestmain->BitBtn3);
    // Record 1 is held back in the first round, so the first draw is over the nine records 2 to
    // 10: a remainder of 0 gives record 2, and 8 gives record 10.
    EXPECT_EQ(RecordOnShow(), 2 + Lcg(seed).Next() % 9);
    EXPECT_EQ(kiptestmain->Label3.Caption(), "0 %");

    std::vector<int> shown;
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(kiptestmain->GetRoundOver(), 0) << i;
        shown.push_back(RecordOnShow());
        Answer(true);
    }
    EXPECT_EQ(shown.back(), 1);
    std::vector<int> first9(shown.begin(), shown.end() - 1);
    std::sort(first9.begin(), first9.end());
    EXPECT_EQ(first9, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(kiptestmain->GetRoundOver(), 1);

    // The next round sets every record once.
    Click(kiptestmain->BitBtn3);
    EXPECT_EQ(kiptestmain->K.Caption(), "Title");
    std::vector<int> second;
    // Record 1 is no longer held back. It may come at any place, and the sorted list must hold all
    // ten numbers without a repeat.
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(kiptestmain->GetRoundOver(), 0) << i;
        second.push_back(RecordOnShow());
        Answer(true);
    }
    EXPECT_EQ(kiptestmain->GetRoundOver(), 1);
    std::sort(second.begin(), second.end());
    EXPECT_EQ(second, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(QuizTest, FiveRecordsTenPerRoundComeRoundAgainInTheSameOrder) {
    // Records in the pool at each draw: 4 down to 1, then the empty pool (no draw), then
    // the count goes negative and draws go on: index value % count, never negative.
    const int poolRecords[] = {4, 3, 2, 1, 0, -1, -2, -3, -4, -5};
    // Runs in step with the program's generator, one value per question and none at the empty
    // pool. Anything else taking a value during the round would make the later pick indexes
    // differ.
    Lcg g(static_cast<uint32_t>(fake().now));
    LoadLines(NumberedSet(5));
    Click(kiptestmain->BitBtn3);
    std::vector<int> shown;
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(kiptestmain->GetRoundOver(), 0) << i;
        EXPECT_EQ(kiptestmain->GetPoolRecordCount(), poolRecords[i]);
        // The test for 0 avoids a division by zero and also skips Next(), which keeps both
        // generators in step. In C++ a remainder takes the sign of the dividend, so 7 % -3 is 1,
        // and a count of -1 gives 0.
        EXPECT_EQ(kiptestmain->GetPickIndex(), poolRecords[i] != 0 ? g.Next() % poolRecords[i] : 0) << i;
        const int k = RecordOnShow();
        shown.push_back(k);
        std::vector<std::string> captions = Captions();
        // The places of the four answers are not fixed. Sorted, "c" comes before "w", and the
        // wrong ones end in a, b and c, as in the list below.
        std::sort(captions.begin(), captions.end());
        const Record r = Numbered(k);
        EXPECT_EQ(captions, (std::vector<std::string>{r.correct, r.wrong1, r.wrong2, r.wrong3})) << i;
        Answer(false);
    }
    EXPECT_EQ(kiptestmain->GetRoundOver(), 1);
    std::vector<int> firstFour(shown.begin(), shown.begin() + 4);
    std::sort(firstFour.begin(), firstFour.end());
    EXPECT_EQ(firstFour, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(shown[4], 1);
    // Questions six to ten repeat one to five place by place, although their pick indexes come
    // from new values.
    EXPECT_EQ(std::vector<int>(shown.begin() + 5, shown.end()),
              std::vector<int>(shown.begin(), shown.begin() + 5));
}

TEST_F(QuizTest, EndOfRoundShowsTheScoreAndOpensTheResultWindow) {
    LoadLines(NumberedSet(10));
    Click(kiptestmain->BitBtn3);
    for (int i = 0; i < 10; ++i) Answer(i % 4 != 0);  // 7 of 10: wrong at 0, 4 and 8
    ASSERT_EQ(kiptestmain->GetRoundOver(), 1);

    EXPECT_EQ(kiptestmain->Memo1.Text(), "\r\n" + S("     終了しました。正解率：") +
                                             "70 %\r\n\r\n            10" + S("問中  ") + "7" + S("問正解") +
                                             "\r\n");
    EXPECT_EQ(kiptestmain->GetCorrectPercent(), 70);
    EXPECT_EQ(kiptestmain->GetAnsweredCount(), 10);
    EXPECT_EQ(kiptestmain->Memo1.font().GetColor(), Color::Blue);
    EXPECT_EQ(kiptestmain->Label2.Caption(), "7 / 10");
    EXPECT_EQ(kiptestmain->Label3.Caption(), "70 %");
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Btn1", "Btn2", "Btn3", "Btn4"}));
    for (platform::Button* b : AnswerButtons()) EXPECT_FALSE(b->Enabled());
    EXPECT_FALSE(kiptestmain->Timer1.Enabled());
    EXPECT_TRUE(kiptestmain->BitBtn3.Enabled());
    EXPECT_EQ(kiptestmain->BitBtn3.Caption(), "START");
    EXPECT_TRUE(Form2->Visible());
    EXPECT_EQ(kiptestmain->GetEntryCount(), 3);

    // A new round without reloading: the logs keep their entries, numbering restarts.
    const std::string answers = AnswerLog();
    Click(kiptestmain->BitBtn3);
    EXPECT_EQ(kiptestmain->Label3.Caption(), "0 %");
    EXPECT_EQ(kiptestmain->GetCorrectCount(), 0);
    EXPECT_EQ(kiptestmain->GetAnsweredCount(), 0);
    // 7 header lines + 10 records of 6 lines = 67: the pool is full again, and the record on show
    // still counts in it.
    EXPECT_EQ(kiptestmain->GetPoolLineCount(), 67);
    EXPECT_FALSE(kiptestmain->BitBtn3.Enabled());
    EXPECT_TRUE(kiptestmain->Btn1.Enabled());
    EXPECT_TRUE(kiptestmain->Btn1.Focused());
    EXPECT_TRUE(kiptestmain->Timer1.Enabled());
    // A wrong answer, because in the default mode a correct one would leave no entry to look at.
    Answer(false);
    EXPECT_EQ(AnswerLog().substr(0, answers.size()), answers);
    EXPECT_EQ(AnswerLog().substr(answers.size(), 3), "1. ");
}

TEST_F(QuizTest, StartWhileAQuestionIsOnShowEndsItWithoutAVerdict) {
    Click(kiptestmain->zenkiroku);
    LoadLines(NumberedSet(4));
    Click(kiptestmain->BitBtn3);
    Answer(false);
    ASSERT_EQ(kiptestmain->GetEntryCount(), 1);
    const int record = RecordOnShow();
    Click(kiptestmain->BitBtn1);  // cancelled: Start is enabled again
    Click(kiptestmain->BitBtn3);

    EXPECT_EQ(kiptestmain->Label5.Caption(), S("判定"));
    EXPECT_EQ(kiptestmain->Label5.font().GetColor(), Color::Blue);
    EXPECT_EQ(kiptestmain->GetEntryCount(), 0);
    // The interrupted question counts like an answered one: the wrong answer and this one make 2,
    // where a new round would be back at 0.
    EXPECT_EQ(kiptestmain->GetAnsweredCount(), 2);
    // A record is six lines with the question second, so Count() - 5 is the question line of the
    // bank's last record: the interrupted one now stands there.
    EXPECT_EQ(Line(kiptestmain->GetBank()->Count() - 5), "q" + std::to_string(record));
    EXPECT_NE(RecordOnShow(), record);
    EXPECT_EQ(fake().sounds.size(), 1u);
    Answer(true);
    // The break in front shows that the first answer's entry is still in the log, although the
    // number 1 is given out again.
    EXPECT_NE(AnswerLog().find("\r\n1.   " + kCircle), std::string::npos);
}

TEST_F(QuizTest, StartEndingTheRoundFailsToFocusTheLockedButton) {
    LoadLines(NumberedSet(1));
    Click(kiptestmain->All1);  // 1 per round
    Click(kiptestmain->BitBtn3);
    Click(kiptestmain->BitBtn1);  // cancelled
    Click(kiptestmain->BitBtn3);  // the round's last question ends here
    // The end of the round disables the answer buttons, so focusing one of them fails. The error
    // is reported, yet the round is over and Start is enabled, as the next checks show.
    EXPECT_EQ(fake().Errors(), std::vector<std::string>{S("無効/非表示ｳｨﾝﾄﾞｳにはﾌｫｰｶｽを設定できません.")});
    EXPECT_EQ(kiptestmain->GetRoundOver(), 1);
    EXPECT_TRUE(kiptestmain->BitBtn3.Enabled());
}

TEST_F(QuizTest, HeaderOnlyFileEndsAtOnce) {
    LoadLines(FileLines({}, {}));
    for (int i = 0; i < 2; ++i) {
        Click(kiptestmain->BitBtn3);
        EXPECT_TRUE(fake().messages.empty());
        EXPECT_EQ(kiptestmain->Memo1.Text(), S("終了しました。"));
        EXPECT_EQ(Captions(), (std::vector<std::string>{"Btn1", "Btn2", "Btn3", "Btn4"}));
        // Unlike the end of a played round, this one leaves the answer buttons enabled, which is
        // why Btn2 can be pressed below.
        for (platform::Button* b : AnswerButtons()) EXPECT_TRUE(b->Enabled());
        EXPECT_TRUE(kiptestmain->BitBtn3.Enabled());
        EXPECT_TRUE(kiptestmain->Btn1.Focused());
        EXPECT_EQ(kiptestmain->GetAnsweredCount(), -1);
        EXPECT_FALSE(kiptestmain->Timer1.Enabled());
    }
    // An answer then fails at reading the correct line: no verdict follows.
    Click(kiptestmain->Btn2);
    EXPECT_EQ(fake().Errors(), std::vector<std::string>{ListError(9)});
    EXPECT_EQ(kiptestmain->Label1.Caption(), "Btn2");
    EXPECT_EQ(kiptestmain->Label5.Caption(), S("判定"));
    EXPECT_TRUE(fake().sounds.empty());
}

TEST_F(QuizTest, StartOnTheEmptySet) {
    Click(kiptestmain->BitBtn1);  // cancelled: Start enabled, nothing loaded
    Click(kiptestmain->BitBtn3);
    EXPECT_EQ(fake().Errors(), std::vector<std::string>{ListError(8)});
    // The count goes up before the read fails, so each try adds one: "0 / 1" here and "0 / 2"
    // after the next Start.
    EXPECT_EQ(kiptestmain->Label2.Caption(), "0 / 1");
    EXPECT_EQ(kiptestmain->Label3.Caption(), "0 %");
    EXPECT_EQ(kiptestmain->Label4.Caption(), "0");
    EXPECT_EQ(kiptestmain->Memo1.Text(), "");
    EXPECT_FALSE(Form2->Visible());
    EXPECT_TRUE(kiptestmain->BitBtn3.Enabled());
    EXPECT_FALSE(kiptestmain->Timer1.Enabled());
    Click(kiptestmain->BitBtn3);
    EXPECT_EQ(fake().Errors().size(), 2u);
    EXPECT_EQ(kiptestmain->Label2.Caption(), "0 / 2");

    // With "10" chosen first, the seven-line test stops it instead.
    WindowSetTest::TearDown();
    // Gives the second half a fresh window set. gtest runs TearDown once more after the test body,
    // so this SetUp gets its counterpart too.
    WindowSetTest::SetUp();
    Click(kiptestmain->BitBtn1);
    Click(kiptestmain->N101);
    Click(kiptestmain->BitBtn3);
    EXPECT_TRUE(fake().messages.empty());
    EXPECT_EQ(kiptestmain->Memo1.Text(), S("終了しました。"));
    EXPECT_TRUE(kiptestmain->Btn1.Enabled());
    EXPECT_TRUE(kiptestmain->Btn1.Focused());
}

TEST_F(QuizTest, DefaultModeRoundOfCorrectAnswersLeavesTheLogsEmpty) {
    LoadLines(NumberedSet(3));
    Click(kiptestmain->BitBtn3);
    while (kiptestmain->GetRoundOver() == 0) Answer(true);
    EXPECT_EQ(kiptestmain->GetCorrectCount(), 10);
    EXPECT_EQ(AnswerLog(), "");
    EXPECT_EQ(QuestionLog(), "");
    EXPECT_EQ(kiptestmain->GetEntryCount(), 0);
}

}  // namespace
