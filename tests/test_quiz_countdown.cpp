// The quiz's countdown, pause and hint: time-outs and the log entries they leave.
#include "support/Act.h"
#include "test_quiz_support.h"

using platform::Color;
using namespace quiz;

namespace {

// ---- countdown, pause, hint ---------------------------------------------------------------

TEST_F(QuizTest, TimeLimitOf12TimesOutOnTheThirteenthTick) {
    // The three numbered records run with a limit of 12 ticks. The wrong answer first makes entry
    // 1, so the time-out has to add entry 2 behind existing log text.
    LoadLines(NumberedSet(3));
    Click(kiptestmain->BitBtn3);
    Answer(false);  // Label1 now shows an earlier answer
    const std::string chosen = kiptestmain->Label1.Caption();
    // Everything the entry is compared with is saved now, because the time-out moves on to the
    // next question and replaces the memo text and the captions. The log sizes mark where the new
    // entry begins.
    const int record = RecordOnShow();
    const std::string question = kiptestmain->Memo1.Text();
    const std::vector<std::string> captions = Captions();
    const size_t answersBefore = AnswerLog().size();
    const size_t questionsBefore = QuestionLog().size();
    ASSERT_EQ(kiptestmain->GetAnsweredCount(), 1);

    // The label counts down from the limit: 12 - 11 = 1, and the buttons still work. The twelfth
    // tick shows 0 and disables them, but the time-out itself waits for the thirteenth.
    Tick(11);
    EXPECT_EQ(kiptestmain->Label8.Caption(), "1");
    EXPECT_TRUE(kiptestmain->Btn1.Enabled());
    Tick(1);
    EXPECT_EQ(kiptestmain->Label8.Caption(), "0");
    for (platform::Button* b : AnswerButtons()) EXPECT_FALSE(b->Enabled());
    Click(kiptestmain->Btn1);  // no answer in the last second
    EXPECT_EQ(kiptestmain->GetAnsweredCount(), 1);
    EXPECT_EQ(RecordOnShow(), record);
    EXPECT_EQ(kiptestmain->GetEntryCount(), 1);

    Tick(1);
    const std::string k = std::to_string(record);
    EXPECT_EQ(kiptestmain->Label5.Caption(), S("時間切れ"));
    EXPECT_EQ(kiptestmain->Label5.font().GetColor(), Color::Purple);
    EXPECT_EQ(kiptestmain->Label7.Caption(), "KipKipTEST -->  c" + k);
    // A time-out has no chosen answer, so the label keeps the caption pressed for the question
    // before.
    EXPECT_EQ(kiptestmain->Label1.Caption(), chosen);
    EXPECT_EQ(kiptestmain->Label8.Caption(), "12");
    EXPECT_EQ(fake().sounds.back(), "gotou.wav");
    // A wrong answer is logged as mark, two blanks, choice, blank, arrow. With an empty choice the
    // blanks close up to three before the arrow.
    EXPECT_EQ(AnswerLog().substr(answersBefore),
              "2.   " + kTriangle + "   -> c" + k + "\r\n    h" + k + "\r\n");
    EXPECT_EQ(QuestionLog().substr(questionsBefore), "2. " + question + "\r\n    " + captions[0] + "   " +
                                                         captions[1] + "   " + captions[2] + "   " +
                                                         captions[3] + "\r\n \r\n");
    // The next question is on show and the countdown runs on.
    EXPECT_EQ(kiptestmain->GetAnsweredCount(), 2);
    // The time-out raises the answered count from 1 to 2 but earns no correct answer.
    EXPECT_EQ(kiptestmain->GetCorrectCount(), 0);
    EXPECT_NE(RecordOnShow(), record);
    EXPECT_TRUE(kiptestmain->Btn1.Enabled());
    EXPECT_TRUE(kiptestmain->Timer1.Enabled());
    EXPECT_EQ(kiptestmain->GetTickCount(), 0);
}

TEST_F(QuizTest, PauseThenAnswerCountsDownTheNextQuestionAsUsual) {
    LoadLines(NumberedSet(3));
    Click(kiptestmain->BitBtn3);
    Tick(3);
    Click(kiptestmain->Label8);
    EXPECT_FALSE(kiptestmain->Timer1.Enabled());
    Tick(5);  // a stopped timer does not tick
    // Pausing keeps the count: three ticks were taken before the pause, so the label stays at 12 -
    // 3 = 9.
    EXPECT_EQ(kiptestmain->GetTickCount(), 3);
    EXPECT_EQ(kiptestmain->Label8.Caption(), "9");
    EXPECT_TRUE(kiptestmain->Btn1.Enabled());

    EXPECT_FALSE(Running(kiptestmain->Timer1));
    // Answering while paused restarts the timer by itself, with the tick count back at 0.
    Answer(true);
    EXPECT_TRUE(kiptestmain->Timer1.Enabled());
    EXPECT_TRUE(Running(kiptestmain->Timer1));
    // The bound lies below a full 1000 ms to allow for the time that passes between the restart
    // and this check.
    EXPECT_GT(Remaining(kiptestmain->Timer1), 900) << "the next question starts a fresh second";
    EXPECT_EQ(kiptestmain->GetTickCount(), 0);
    Tick(1);
    EXPECT_EQ(kiptestmain->Label8.Caption(), "11");

    // The first click pauses and the second resumes. The count stays at 1 in between, so the next
    // tick gives 12 - 2 = 10.
    Click(kiptestmain->Label8);
    Click(kiptestmain->Label8);  // resumes with the count where it was
    Tick(1);
    EXPECT_EQ(kiptestmain->Label8.Caption(), "10");
}

TEST_F(QuizTest, HintShowsTheRecordOnShowUntilTheRoundIsOver) {
    Record r = Numbered(1);
    r.hint = S("ヒントです");
    LoadLines(FileLines({}, {r, Numbered(2)}));
    Click(kiptestmain->BitBtn4);  // after the load, before Start: the record at line 7
    ASSERT_EQ(fake().messages.size(), 1u);
    EXPECT_EQ(fake().messages[0].caption, S("ヒント"));
    EXPECT_EQ(fake().messages[0].text, r.hint);
    EXPECT_EQ(fake().messages[0].icon, platform::MsgIcon::None);
    EXPECT_EQ(fake().messages[0].owner, kiptestmain);

    Click(kiptestmain->All1);  // 2 per round
    Click(kiptestmain->BitBtn3);
    // Two answers use up the round of two; after that the hint button opens no further box, so the
    // message count stays at 1.
    Answer(true);
    Answer(true);
    ASSERT_EQ(kiptestmain->GetRoundOver(), 1);
    Click(kiptestmain->BitBtn4);
    EXPECT_EQ(fake().messages.size(), 1u);
}

TEST_F(QuizTest, CountdownGoesOnBehindTheHintBox) {
    LoadLines(NumberedSet(3));
    Click(kiptestmain->BitBtn3);
    const int record = RecordOnShow();
    // The ticks run while the box is open, and thirteen of them are enough to time the question
    // out.
    fake().whileMessageOpen = [](const platform::MessageBoxRequest&) { Tick(13); };
    Click(kiptestmain->BitBtn4);

    ASSERT_EQ(fake().messages.size(), 1u);
    // The box keeps the hint of the question it was opened for, although the quiz has moved on by
    // the time it closes.
    EXPECT_EQ(fake().messages[0].text, "h" + std::to_string(record));
    EXPECT_EQ(kiptestmain->Label5.Caption(), S("時間切れ"));
    EXPECT_EQ(AnswerLog().substr(0, 9), "1.   " + kTriangle + "  ");
    EXPECT_NE(RecordOnShow(), record);
    EXPECT_EQ(kiptestmain->GetAnsweredCount(), 1);
}

TEST_F(QuizTest, TimeLabelStartsARoundWithoutStart) {
    LoadLines(NumberedSet(3));
    Click(kiptestmain->Label8);
    Tick(13);
    // No question has been shown yet, so the entry takes the memo and the buttons as they stand,
    // while the answer log already uses record 1.
    EXPECT_EQ(QuestionLog(), "1. Title\r\n    Btn1   Btn2   Btn3   Btn4\r\n \r\n");
    EXPECT_EQ(AnswerLog(), "1.   " + kTriangle + "   -> c1\r\n    h1\r\n");
    // NextQuestion went on as after any question: record 1 left the pool.
    EXPECT_EQ(kiptestmain->GetAnsweredCount(), 0);
    // A record that leaves the pool goes to the end of the bank. It has six lines, hint first, so
    // it starts at Count() - 6 and its question is at Count() - 5.
    EXPECT_EQ(Line(kiptestmain->GetBank()->Count() - 5), "q1");
    EXPECT_NE(RecordOnShow(), 1);
    EXPECT_TRUE(kiptestmain->Timer1.Enabled());
    EXPECT_FALSE(kiptestmain->BitBtn3.Enabled());
    EXPECT_TRUE(kiptestmain->Btn1.Enabled());
}

TEST_F(QuizTest, FailedTimeOutIsReportedOnceAndStopsTheCountdown) {
    // Before any load: a time limit of 0 times out on the first tick, and the round's end
    // then reads past the seven-line empty set.
    Click(kiptestmain->Label8);
    Tick(1);
    EXPECT_EQ(fake().Errors(), std::vector<std::string>{ListError(8)});
    // The failure leaves the timer off, so the further ticks cannot raise the same error again.
    EXPECT_FALSE(kiptestmain->Timer1.Enabled());
    Tick(3);
    EXPECT_EQ(fake().Errors().size(), 1u);

    // A bank too short for the time-out's own read: nothing is logged.
    LoadLines({"T", "", "", "", ""});
    const std::string answers = AnswerLog();
    Click(kiptestmain->Label8);
    Tick(13);
    // The fake services keep their messages between the two halves, so the first error is still
    // listed before the new one.
    EXPECT_EQ(fake().Errors(), (std::vector<std::string>{ListError(8), ListError(9)}));
    EXPECT_FALSE(kiptestmain->Timer1.Enabled());
    // The read fails before anything is written, so the answer log is the same as before the
    // countdown.
    EXPECT_EQ(AnswerLog(), answers);
    Tick(5);
    EXPECT_EQ(fake().Errors().size(), 2u);
}

}  // namespace
