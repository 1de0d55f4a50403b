// The quiz: showing a question, answering it, and the log entries each verdict leaves.
#include <algorithm>

#include "support/Act.h"
#include "test_quiz_support.h"

using platform::Color;
using namespace quiz;

namespace {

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
        LoadLines(FileLines({}, {r}));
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
            EXPECT_EQ(QuestionLog(), "1 " + question + "\r\n    " + captions[0] + "   " + captions[1] +
                                         "   " + captions[2] + "   " + captions[3] + "\r\n \r\n");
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
    LoadLines(FileLines({}, std::vector<Record>(10, r)));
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
    LoadLines(FileLines({}, {{"h", "q", "c", "c ", "c", "w"}}));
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
    EXPECT_EQ(QuestionLog(),
              "1. typed\r\n    " + b[0] + "   " + b[1] + "   " + b[2] + "   " + b[3] + "\r\n \r\n");
}

}  // namespace
