// The quiz: showing a question, answering, the countdown, hint and pause, the flow of a
// round and the log entries each question leaves.
#include <algorithm>
#include <map>

#include "support/Act.h"
#include "test_quiz_support.h"

using platform::Color;
using namespace quiz;

namespace {

class QuizTest : public WindowSetTest {};

std::string ListError(int index) { return S("ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (") + std::to_string(index) + ")"; }

const std::string kCircle = "\x81\x9B";    // ○
const std::string kCross = "\x81\x7E";     // ×
const std::string kTriangle = "\x81\xA2";  // △

// Ticks the timer n times.
void Tick(int n) {
    for (int i = 0; i < n; ++i) ::Tick(kiptestmain->Timer1);
}

// ---- showing a question -------------------------------------------------------------------

TEST_F(QuizTest, QuestionBreaksAtEverySingleByteSlash) {
    const std::pair<std::string, std::string> cases[] = {
        {"A/B/C", "A\r\nB\r\nC\r\n"},
        {"A/", "A\r\n\r\n"},
        {"/A", "\r\nA\r\n"},
        {"A//B", "A\r\n\r\nB\r\n"},
        {"ABC", "ABC\r\n"},
        {"", "\r\n"},
        {S("日本/歴史"), S("日本") + "\r\n" + S("歴史") + "\r\n"},
        // The second byte of ソ is 0x5C: scanning by characters, the slash after it splits.
        {S("ソ/ｱ/"), S("ソ") + "\r\n" + S("ｱ") + "\r\n\r\n"},
        // A lead byte takes the next byte with it, even a slash.
        {"\x81/X/Y", "\x81/X\r\nY\r\n"},
    };
    for (const auto& [question, shown] : cases) {
        SCOPED_TRACE(question);
        WindowSetTest::TearDown();
        WindowSetTest::SetUp();
        Record r = Numbered(1);
        r.question = question;
        LoadLines(Lines({}, {r}));
        Click(kiptestmain->BitBtn3);  // one record: it is the one shown
        ASSERT_TRUE(fake().messages.empty());
        EXPECT_EQ(kiptestmain->Memo1.Text(), shown);
        EXPECT_EQ(kiptestmain->Memo1.font().GetColor(), Color::Black);
    }
}

TEST_F(QuizTest, AnswersRotateWithTheDrawnIndex) {
    // Ten records: the first Start moves record 1 out, so the first draw picks among
    // records 2..10 with index value % 9.
    struct Case {
        int pick;
        std::vector<std::string> suffixes;  // of the record's lines, in button order
    };
    const Case cases[] = {
        {4, {"c", "wa", "wb", "wc"}},  // the correct answer on Btn1
        {5, {"wa", "wb", "wc", "c"}},  // offsets +3, +4, +5, +2: on Btn4
        {6, {"wb", "wc", "c", "wa"}},  // on Btn3
        {7, {"wc", "c", "wa", "wb"}},  // on Btn2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pick);
        WindowSetTest::TearDown();
        WindowSetTest::SetUp();
        Reseed(SeedWhere([&](Lcg& g) { return g.Next() % 9 == c.pick; }));
        LoadLines(NumberedSet(10));
        Click(kiptestmain->BitBtn3);
        EXPECT_EQ(kiptestmain->GetPickIndex(), c.pick);
        const std::string n = std::to_string(c.pick + 2);
        ASSERT_EQ(RecordOnShow(), c.pick + 2);
        std::vector<std::string> expected;
        for (const std::string& s : c.suffixes) expected.push_back(s.substr(0, 1) + n + s.substr(1));
        EXPECT_EQ(Captions(), expected);
    }
}

// ---- answering ----------------------------------------------------------------------------

TEST_F(QuizTest, CorrectAnswerIsLoggedOnlyWhenEveryQuestionIsRecorded) {
    for (int recordAll : {0, 1}) {
        SCOPED_TRACE(recordAll);
        WindowSetTest::TearDown();
        WindowSetTest::SetUp();
        if (recordAll) Click(kiptestmain->zenkiroku);
        LoadLines(NumberedSet(3));
        Click(kiptestmain->BitBtn3);
        const std::string question = kiptestmain->Memo1.Text();
        const std::vector<std::string> captions = Captions();
        const int record = RecordOnShow();
        const std::string k = std::to_string(record);
        Answer(true);

        EXPECT_EQ(kiptestmain->GetCorrectCount(), 1);
        EXPECT_EQ(kiptestmain->Label5.Caption(), S("正 解"));
        EXPECT_EQ(kiptestmain->Label5.font().GetColor(), Color::Red);
        EXPECT_EQ(kiptestmain->Label1.Caption(), "c" + k);
        EXPECT_EQ(kiptestmain->Label7.Caption(), "KipKipTEST -->  c" + k);
        EXPECT_EQ(fake().sounds, std::vector<std::string>{"seikai.wav"});
        EXPECT_EQ(kiptestmain->GetAnsweredCount(), 1);
        EXPECT_EQ(kiptestmain->Label2.Caption(), "1 / 1");
        EXPECT_EQ(kiptestmain->Label3.Caption(), "100 %");
        if (recordAll) {
            EXPECT_EQ(kiptestmain->GetEntryCount(), 1);
            EXPECT_EQ(QuestionLog(), "1 " + question + "\r\n    " + captions[0] + "   " + captions[1] + "   " +
                                         captions[2] + "   " + captions[3] + "\r\n \r\n");
            EXPECT_EQ(AnswerLog(), "1.   " + kCircle + "  c" + k + "\r\n    h" + k + "\r\n");
        } else {
            EXPECT_EQ(kiptestmain->GetEntryCount(), 0);
            EXPECT_EQ(QuestionLog(), "");
            EXPECT_EQ(AnswerLog(), "");
        }
    }
}

TEST_F(QuizTest, WrongAnswerEntryByteForByte) {
    // Entry 3, a question shown as "A" and "B", choices w x y z in button order, x chosen,
    // z correct, hint h. All records alike; the third draw (pool of 7) must put the correct
    // answer on Btn4.
    Record r{"h", "A/B", "z", "w", "x", "y"};
    Reseed(SeedWhere([](Lcg& g) {
        g.Next();
        g.Next();
        return g.Next() % 7 % 4 == 1;
    }));
    LoadLines(Lines({}, std::vector<Record>(10, r)));
    Click(kiptestmain->BitBtn3);
    for (int i = 0; i < 3; ++i) {
        if (i == 2) {
            ASSERT_EQ(Captions(), (std::vector<std::string>{"w", "x", "y", "z"}));
        }
        const auto buttons = AnswerButtons();
        Click(**std::find_if(buttons.begin(), buttons.end(), [](auto* b) { return b->Caption() == "x"; }));
    }
    ASSERT_EQ(kiptestmain->GetEntryCount(), 3);
    const std::string ql = QuestionLog();
    const std::string entry3 = "3. A\r\nB\r\n\r\n    w   x   y   z\r\n \r\n";
    ASSERT_GE(ql.size(), entry3.size());
    EXPECT_EQ(ql.substr(ql.size() - entry3.size()), entry3);
    const std::string answerEntry = ".   " + kCross + "  x -> z\r\n    h\r\n";
    EXPECT_EQ(AnswerLog(), "1" + answerEntry + "2" + answerEntry + "3" + answerEntry);

    EXPECT_EQ(kiptestmain->Label5.Caption(), S("ざんねん"));
    EXPECT_EQ(kiptestmain->Label5.font().GetColor(), Color::Green);
    EXPECT_EQ(kiptestmain->Label1.Caption(), "x");
    EXPECT_EQ(kiptestmain->Label7.Caption(), "KipKipTEST -->  z");
    EXPECT_EQ(fake().sounds, std::vector<std::string>(3, "gotou.wav"));
    EXPECT_EQ(kiptestmain->GetCorrectCount(), 0);
}

TEST_F(QuizTest, TheCaptionDecidesNotThePosition) {
    // A trailing blank makes an answer wrong; a wrong answer spelled like the correct one
    // counts as correct.
    LoadLines(Lines({}, {{"h", "q", "c", "c ", "c", "w"}}));
    Click(kiptestmain->BitBtn3);
    const auto press = [](const std::string& caption, int nth) {
        for (platform::Button* b : AnswerButtons())
            if (b->Caption() == caption && nth-- == 0) return Click(*b);
        ADD_FAILURE() << caption;
    };
    press("c ", 0);
    EXPECT_EQ(kiptestmain->GetCorrectCount(), 0);
    EXPECT_EQ(kiptestmain->Label5.Caption(), S("ざんねん"));

    // The same record again (one record only): pressing each of the two "c" buttons in
    // turn presses the wrong answer's position once, whatever the rotation.
    press("c", 1);
    press("c", 0);
    EXPECT_EQ(kiptestmain->GetCorrectCount(), 2);
    EXPECT_EQ(kiptestmain->Label5.Caption(), S("正 解"));
}

TEST_F(QuizTest, UserTextInTheQuestionAreaIsWhatTheLogRecords) {
    LoadLines(NumberedSet(2));
    Click(kiptestmain->BitBtn3);
    TypeInto(kiptestmain->Memo1, "typed");
    const std::vector<std::string> b = Captions();
    Answer(false);
    EXPECT_EQ(QuestionLog(), "1. typed\r\n    " + b[0] + "   " + b[1] + "   " + b[2] + "   " + b[3] + "\r\n \r\n");
}

// ---- countdown, pause, hint ---------------------------------------------------------------

TEST_F(QuizTest, TimeLimitOf12TimesOutOnTheThirteenthTick) {
    LoadLines(NumberedSet(3));
    Click(kiptestmain->BitBtn3);
    Answer(false);  // Label1 now shows an earlier answer
    const std::string chosen = kiptestmain->Label1.Caption();
    const int record = RecordOnShow();
    const std::string question = kiptestmain->Memo1.Text();
    const std::vector<std::string> captions = Captions();
    const size_t answersBefore = AnswerLog().size();
    const size_t questionsBefore = QuestionLog().size();
    ASSERT_EQ(kiptestmain->GetAnsweredCount(), 1);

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
    EXPECT_EQ(kiptestmain->Label1.Caption(), chosen);
    EXPECT_EQ(kiptestmain->Label8.Caption(), "12");
    EXPECT_EQ(fake().sounds.back(), "gotou.wav");
    EXPECT_EQ(AnswerLog().substr(answersBefore), "2.   " + kTriangle + "   -> c" + k + "\r\n    h" + k + "\r\n");
    EXPECT_EQ(QuestionLog().substr(questionsBefore), "2. " + question + "\r\n    " + captions[0] + "   " + captions[1] + "   " +
                                             captions[2] + "   " + captions[3] + "\r\n \r\n");
    // The next question is on show and the countdown runs on.
    EXPECT_EQ(kiptestmain->GetAnsweredCount(), 2);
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
    EXPECT_EQ(kiptestmain->GetTickCount(), 3);
    EXPECT_EQ(kiptestmain->Label8.Caption(), "9");
    EXPECT_TRUE(kiptestmain->Btn1.Enabled());

    EXPECT_FALSE(Running(kiptestmain->Timer1));
    Answer(true);
    EXPECT_TRUE(kiptestmain->Timer1.Enabled());
    EXPECT_TRUE(Running(kiptestmain->Timer1));
    EXPECT_GT(Remaining(kiptestmain->Timer1), 900) << "the next question starts a fresh second";
    EXPECT_EQ(kiptestmain->GetTickCount(), 0);
    Tick(1);
    EXPECT_EQ(kiptestmain->Label8.Caption(), "11");

    Click(kiptestmain->Label8);
    Click(kiptestmain->Label8);  // resumes with the count where it was
    Tick(1);
    EXPECT_EQ(kiptestmain->Label8.Caption(), "10");
}

TEST_F(QuizTest, HintShowsTheRecordOnShowUntilTheRoundIsOver) {
    Record r = Numbered(1);
    r.hint = S("ヒントです");
    LoadLines(Lines({}, {r, Numbered(2)}));
    Click(kiptestmain->BitBtn4);  // after the load, before Start: the record at line 7
    ASSERT_EQ(fake().messages.size(), 1u);
    EXPECT_EQ(fake().messages[0].caption, S("ヒント"));
    EXPECT_EQ(fake().messages[0].text, r.hint);
    EXPECT_EQ(fake().messages[0].icon, platform::MsgIcon::None);
    EXPECT_EQ(fake().messages[0].owner, kiptestmain);

    Click(kiptestmain->All1);  // 2 per round
    Click(kiptestmain->BitBtn3);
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
    fake().whileMessageOpen = [](const platform::MessageBoxRequest&) { Tick(13); };
    Click(kiptestmain->BitBtn4);

    ASSERT_EQ(fake().messages.size(), 1u);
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
    EXPECT_EQ(QuestionLog(), "1. Title\r\n    Btn1   Btn2   Btn3   Btn4\r\n \r\n");
    EXPECT_EQ(AnswerLog(), "1.   " + kTriangle + "   -> c1\r\n    h1\r\n");
    // NextQuestion went on as after any question: record 1 left the pool.
    EXPECT_EQ(kiptestmain->GetAnsweredCount(), 0);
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
    EXPECT_FALSE(kiptestmain->Timer1.Enabled());
    Tick(3);
    EXPECT_EQ(fake().Errors().size(), 1u);

    // A bank too short for the time-out's own read: nothing is logged.
    LoadLines({"T", "", "", "", ""});
    const std::string answers = AnswerLog();
    Click(kiptestmain->Label8);
    Tick(13);
    EXPECT_EQ(fake().Errors(), (std::vector<std::string>{ListError(8), ListError(9)}));
    EXPECT_FALSE(kiptestmain->Timer1.Enabled());
    EXPECT_EQ(AnswerLog(), answers);
    Tick(5);
    EXPECT_EQ(fake().Errors().size(), 2u);
}

// ---- rounds -------------------------------------------------------------------------------

TEST_F(QuizTest, TenRecordsTenPerRoundFirstRoundEndsWithRecordOne) {
    const uint32_t seed = static_cast<uint32_t>(fake().now);
    LoadLines(NumberedSet(10));
    Click(kiptestmain->BitBtn3);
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
    Lcg g(static_cast<uint32_t>(fake().now));
    LoadLines(NumberedSet(5));
    Click(kiptestmain->BitBtn3);
    std::vector<int> shown;
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(kiptestmain->GetRoundOver(), 0) << i;
        EXPECT_EQ(kiptestmain->GetPoolRecordCount(), poolRecords[i]);
        EXPECT_EQ(kiptestmain->GetPickIndex(), poolRecords[i] != 0 ? g.Next() % poolRecords[i] : 0) << i;
        const int k = RecordOnShow();
        shown.push_back(k);
        std::vector<std::string> captions = Captions();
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
    EXPECT_EQ(std::vector<int>(shown.begin() + 5, shown.end()), std::vector<int>(shown.begin(), shown.begin() + 5));
}

TEST_F(QuizTest, EndOfRoundShowsTheScoreAndOpensTheResultWindow) {
    LoadLines(NumberedSet(10));
    Click(kiptestmain->BitBtn3);
    for (int i = 0; i < 10; ++i) Answer(i % 4 != 0);  // 7 of 10: wrong at 0, 4 and 8
    ASSERT_EQ(kiptestmain->GetRoundOver(), 1);

    EXPECT_EQ(kiptestmain->Memo1.Text(), "\r\n" + S("     終了しました。正解率：") + "70 %\r\n\r\n            10" +
                                             S("問中  ") + "7" + S("問正解") + "\r\n");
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
    EXPECT_EQ(kiptestmain->GetPoolLineCount(), 67);
    EXPECT_FALSE(kiptestmain->BitBtn3.Enabled());
    EXPECT_TRUE(kiptestmain->Btn1.Enabled());
    EXPECT_TRUE(kiptestmain->Btn1.Focused());
    EXPECT_TRUE(kiptestmain->Timer1.Enabled());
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
    EXPECT_EQ(kiptestmain->GetAnsweredCount(), 2);
    EXPECT_EQ(Line(kiptestmain->GetBank()->Count() - 5), "q" + std::to_string(record));
    EXPECT_NE(RecordOnShow(), record);
    EXPECT_EQ(fake().sounds.size(), 1u);
    Answer(true);
    EXPECT_NE(AnswerLog().find("\r\n1.   " + kCircle), std::string::npos);
}

TEST_F(QuizTest, StartEndingTheRoundFailsToFocusTheLockedButton) {
    LoadLines(NumberedSet(1));
    Click(kiptestmain->All1);  // 1 per round
    Click(kiptestmain->BitBtn3);
    Click(kiptestmain->BitBtn1);  // cancelled
    Click(kiptestmain->BitBtn3);  // the round's last question ends here
    EXPECT_EQ(fake().Errors(), std::vector<std::string>{S("無効/非表示ｳｨﾝﾄﾞｳにはﾌｫｰｶｽを設定できません.")});
    EXPECT_EQ(kiptestmain->GetRoundOver(), 1);
    EXPECT_TRUE(kiptestmain->BitBtn3.Enabled());
}

TEST_F(QuizTest, HeaderOnlyFileEndsAtOnce) {
    LoadLines(Lines({}, {}));
    for (int i = 0; i < 2; ++i) {
        Click(kiptestmain->BitBtn3);
        EXPECT_TRUE(fake().messages.empty());
        EXPECT_EQ(kiptestmain->Memo1.Text(), S("終了しました。"));
        EXPECT_EQ(Captions(), (std::vector<std::string>{"Btn1", "Btn2", "Btn3", "Btn4"}));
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
