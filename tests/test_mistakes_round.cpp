// A round of just the records the last round missed: chosen from the File menu, it sets each
// missed record once in the generator's order, plays like any round, offers its own misses
// in turn, and leaves the question file exactly as it was.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QMenu>
#include <QtTest/QTest>

#include "questions/Random.h"
#include "support/Act.h"
#include "test_quiz_support.h"

using namespace quiz;

namespace {

class MistakesRoundTest : public WindowSetTest {};

platform::MenuItem& Item() { return kiptestmain->gotosaishutsudai; }

// Whether the round goes on at its i-th question. One that does not end within 50 questions
// fails the test rather than running on.
bool InRound(int i) {
    if (kiptestmain->GetRoundOver() != 0) return false;
    if (i < 50) return true;
    ADD_FAILURE() << "the round does not end";
    return false;
}

// Lets the question on show run out.
void RunOut() {
    for (int t = 0; t <= kiptestmain->GetTimeLimit(); ++t) Tick(kiptestmain->Timer1);
}

// The records of the file in the order the list holds them now.
std::vector<int> BankOrder() {
    std::vector<int> order;
    const questions::LineList& bank = *kiptestmain->GetBank();
    for (int i = 8; i < bank.Count(); i += 6) order.push_back(std::stoi(bank.Get(i).substr(1)));
    return order;
}

// Plays questions until the round is over, checking each against the ordinary draw over
// `pool` with `g` (the record at the drawn index, its answers turned by it), and answering
// as `answer` says for the i-th question.
void PlayDrawnFrom(std::vector<int> pool, Lcg& g, const std::function<void(int)>& answer) {
    for (int i = 0; InRound(i); ++i) {
        ASSERT_FALSE(pool.empty()) << "more questions than records";
        const int pick = g.Next() % static_cast<int>(pool.size());
        const int k = pool[pick];
        ASSERT_EQ(Shown(), k) << "question " << i;
        const Record r = Numbered(k);
        const std::string lines[] = {r.correct, r.wrong1, r.wrong2, r.wrong3};
        std::vector<std::string> turned;
        for (int b = 0; b < 4; ++b) turned.push_back(lines[(pick + b) % 4]);
        EXPECT_EQ(Captions(), turned) << "question " << i;
        pool.erase(pool.begin() + pick);
        answer(i);
    }
    EXPECT_TRUE(pool.empty()) << "records left unset";
    g.Next();  // the end of a round refreshes the figures through one more draw
}

std::string EndText(int percent, int questions, int correct, const std::string& middle = "") {
    return "\r\n" + S("     終了しました。正解率：") + std::to_string(percent) + " %\r\n" + middle +
           "\r\n            " + std::to_string(questions) + S("問中  ") + std::to_string(correct) +
           S("問正解") + "\r\n";
}
// Once every mistake is answered, the line between the two score lines says so.
std::string AllMendedText(int questions) {
    return EndText(100, questions, questions, S("     誤答はすべて正解しました。"));
}

// Loads ten records and plays the first round, missing the questions `wrong` by a wrong
// answer and `late` by a time-out; returns the records missed, in the order missed.
std::vector<int> PlayFirstRound(const std::vector<int>& wrong, const std::vector<int>& late) {
    LoadLines(NumberedSet(10));
    Click(kiptestmain->BitBtn3);
    std::vector<int> missed;
    for (int i = 0; InRound(i); ++i) {
        const bool isWrong = std::count(wrong.begin(), wrong.end(), i) > 0;
        const bool isLate = std::count(late.begin(), late.end(), i) > 0;
        if (isWrong || isLate) missed.push_back(Shown());
        if (isLate) RunOut();
        else AnswerShown(!isWrong);
    }
    return missed;
}

}  // namespace

TEST_F(MistakesRoundTest, MissedRecordsComeBackOnceEachInTheGeneratorsOrder) {
    const std::vector<int> missed = PlayFirstRound({1, 4, 7}, {8});
    ASSERT_EQ(missed.size(), 4u);
    ASSERT_TRUE(Item().Enabled());
    const std::string bankBefore = kiptestmain->GetBank()->Text();
    const std::string fileBefore = ReadFile(TempDir() + "/set.kqb");
    const std::vector<int> orderBefore = BankOrder();
    Lcg g(0);
    g.s = questions::ProgramRandom().State();

    Click(Item());
    EXPECT_FALSE(Item().Enabled()) << "a round is under way";
    EXPECT_EQ(kiptestmain->Label4.Caption(), "4");
    EXPECT_EQ(kiptestmain->Label6.Caption(), "10") << "the file's records";
    EXPECT_EQ(kiptestmain->Label5.Caption(), S("判定"));
    EXPECT_EQ(kiptestmain->Label3.Caption(), "0 %");
    EXPECT_TRUE(kiptestmain->Btn1.Focused());
    EXPECT_FALSE(kiptestmain->BitBtn3.Enabled());
    EXPECT_TRUE(kiptestmain->Timer1.Enabled());
    // The hint is that of the record on show.
    Click(kiptestmain->BitBtn4);
    ASSERT_EQ(fake().messages.size(), 1u);
    EXPECT_EQ(fake().messages[0].text, "h" + std::to_string(Shown()));

    // Exactly the four, each once, as the ordinary draw takes them from a pool in the order
    // they were missed; the file does not move meanwhile.
    PlayDrawnFrom(missed, g, [&](int) {
        EXPECT_EQ(kiptestmain->GetBank()->Text(), bankBefore);
        AnswerShown(true);
    });

    // Every mistake answered: nothing left to offer, and the end text says so.
    EXPECT_EQ(kiptestmain->Memo1.Text(), AllMendedText(4));
    EXPECT_EQ(kiptestmain->Label2.Caption(), "4 / 4");
    EXPECT_FALSE(Item().Enabled());
    EXPECT_TRUE(Form2->Visible());
    EXPECT_EQ(kiptestmain->GetBank()->Text(), bankBefore) << "the file's lines and their order";
    EXPECT_EQ(ReadFile(TempDir() + "/set.kqb"), fileBefore);

    // Start: a round over the whole file, from the order the first round left, the draws
    // going on from where the generator stands.
    Click(kiptestmain->BitBtn3);
    EXPECT_EQ(kiptestmain->Label4.Caption(), "10");
    PlayDrawnFrom(orderBefore, g, [](int) { AnswerShown(true); });
    EXPECT_EQ(kiptestmain->Memo1.Text(), EndText(100, 10, 10)) << "no extra line after an ordinary round";
}

TEST_F(MistakesRoundTest, MistakesOfAMistakesRoundAreOfferedInTurn) {
    const std::vector<int> missed = PlayFirstRound({2, 5}, {});
    ASSERT_EQ(missed.size(), 2u);
    const std::string answers = AnswerLog();
    Click(Form2->BitBtn1);  // closed, so that its figures are those of the next round's end

    Click(Item());
    const int first = Shown();
    RunOut();  // missed again, by a time-out this time
    EXPECT_EQ(kiptestmain->Label5.Caption(), S("時間切れ"));
    // Numbering restarted as after Start; the entry reads the record from the round's list.
    EXPECT_EQ(AnswerLog().substr(answers.size()), "1.   " + kTriangle + "   -> c" + std::to_string(first) +
                                                      "\r\n    h" + std::to_string(first) + "\r\n");
    AnswerShown(true);
    ASSERT_EQ(kiptestmain->GetRoundOver(), 1);
    EXPECT_EQ(kiptestmain->Memo1.Text(), EndText(50, 2, 1)) << "no extra line while a mistake is left";
    EXPECT_TRUE(Item().Enabled());
    EXPECT_EQ(Form2->Label3.Caption(), "2");

    // A third round: that one record only.
    Click(Item());
    EXPECT_EQ(kiptestmain->Label4.Caption(), "1");
    EXPECT_EQ(Shown(), first);
    AnswerShown(true);
    ASSERT_EQ(kiptestmain->GetRoundOver(), 1);
    EXPECT_EQ(kiptestmain->Memo1.Text(), AllMendedText(1));
    EXPECT_FALSE(Item().Enabled());
}

TEST_F(MistakesRoundTest, ARecordMissedTwiceInARoundComesBackOnce) {
    // Five records, ten questions: every record comes up twice, and every answer is wrong.
    LoadLines(NumberedSet(5));
    Click(kiptestmain->BitBtn3);
    for (int i = 0; InRound(i); ++i) AnswerShown(false);
    Click(Item());
    EXPECT_EQ(kiptestmain->Label4.Caption(), "5");
    std::vector<int> shown;
    for (int i = 0; InRound(i); ++i) {
        shown.push_back(Shown());
        AnswerShown(true);
    }
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(MistakesRoundTest, RecordAllLogsTheCorrectAnswersOfAMistakesRound) {
    Click(kiptestmain->zenkiroku);
    PlayFirstRound({3}, {});
    const std::string answers = AnswerLog();
    const std::string questions = QuestionLog();
    Click(Item());
    const std::string k = std::to_string(Shown());
    const std::vector<std::string> b = Captions();
    AnswerShown(true);
    EXPECT_EQ(AnswerLog().substr(answers.size()), "1.   " + kCircle + "  c" + k + "\r\n    h" + k + "\r\n");
    EXPECT_EQ(QuestionLog().substr(questions.size()),
              "1 q" + k + "\r\n\r\n    " + b[0] + "   " + b[1] + "   " + b[2] + "   " + b[3] + "\r\n \r\n");
}

TEST_F(MistakesRoundTest, OfferedOnlyAfterARoundThatMissedSomething) {
    const auto roundWithAMiss = [] {
        Click(kiptestmain->BitBtn3);
        EXPECT_FALSE(Item().Enabled()) << "during a round";
        AnswerShown(false);
        for (int i = 0; InRound(i); ++i) AnswerShown(true);
        EXPECT_TRUE(Item().Enabled());
    };

    EXPECT_FALSE(Item().Enabled()) << "before any load";
    Click(Item());
    EXPECT_EQ(kiptestmain->Memo1.Text(), "\r\n" + S("      きぷきぷＴＥＳＴ ver 1.3") + "\r\n");

    LoadLines(NumberedSet(10));
    EXPECT_FALSE(Item().Enabled()) << "after a load";
    roundWithAMiss();
    Click(kiptestmain->BitBtn3);
    EXPECT_FALSE(Item().Enabled()) << "during the next round";
    for (int i = 0; InRound(i); ++i) AnswerShown(true);
    EXPECT_FALSE(Item().Enabled()) << "after a round without mistakes";

    roundWithAMiss();
    LoadLines(NumberedSet(10));
    EXPECT_FALSE(Item().Enabled()) << "after another load";
    Click(Item());
    EXPECT_EQ(kiptestmain->GetAnsweredCount(), -1) << "no round began";

    Click(kiptestmain->BitBtn3);
    for (int i = 0; InRound(i); ++i) AnswerShown(true);
    roundWithAMiss();
    Click(kiptestmain->N2);
    EXPECT_FALSE(Item().Enabled()) << "after a conversion";

    // A conversion in the middle of a round of mistakes: that round goes on over the
    // converted file, and what was missed before is gone with the old lines.
    LoadLines(NumberedSet(10));
    Click(kiptestmain->BitBtn3);
    for (int i = 0; i < 3; ++i) AnswerShown(false);
    for (int i = 0; InRound(i); ++i) AnswerShown(true);
    Click(Item());
    ASSERT_EQ(kiptestmain->Label4.Caption(), "3");
    AnswerShown(false);
    Click(kiptestmain->N2);
    EXPECT_FALSE(Item().Enabled());
    Answer(false);  // judged, as any round's question after a conversion, by the new line 9
    EXPECT_EQ(kiptestmain->Label4.Caption(), "10") << "back to the setting for the file";
    for (int i = 0; InRound(i); ++i) Answer(true);
    EXPECT_TRUE(fake().Errors().empty());
    Click(Item());
    EXPECT_EQ(kiptestmain->Label4.Caption(), "1") << "only the miss made after the conversion";
}

TEST_F(MistakesRoundTest, ReachedFromTheKeyboardThroughTheFileMenu) {
    PlayFirstRound({0}, {});
    QWidget* window = kiptestmain->Window();
    // Alt+F opens the File menu, with the command after "編 集"; returns the open menu.
    const auto altF = [&]() -> QMenu* {
        ClickInto(kiptestmain->Memo1);  // the user comes back to the main window
        PressKey(Qt::Key_F, Qt::AltModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return nullptr;
        QStringList texts;
        for (QAction* a : menu->actions()) texts << a->text();
        EXPECT_EQ(texts, QStringList(
                             {"&Load", QString::fromUtf8("最近使ったファイル(&U)"), QString::fromUtf8("変換"),
                              QString::fromUtf8("編 集"), QString::fromUtf8("誤答を再出題(&R)"),
                              QString::fromUtf8("苦手な問題を出題(&W)"), QString::fromUtf8("今日の復習(&T)"),
                              QString::fromUtf8("学習記録(&H)…"), QString::fromUtf8("学習記録を残す"),
                              QString::fromUtf8("問題用紙を印刷(&P)…"), "&Close"}));
        return menu;
    };
    ASSERT_TRUE(Item().Enabled());
    QMenu* menu = altF();
    ASSERT_NE(menu, nullptr) << "Alt+F opens the File menu";
    QTest::keyClick(menu, Qt::Key_R);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu closed";
    EXPECT_EQ(kiptestmain->Label4.Caption(), "1");
    EXPECT_TRUE(kiptestmain->Timer1.Enabled());
    EXPECT_EQ(window->focusWidget(), kiptestmain->Btn1.Widget());
    AnswerShown(true);
    ASSERT_EQ(kiptestmain->GetRoundOver(), 1);

    // Disabled, the command ignores its key and the menu stays open.
    ASSERT_FALSE(Item().Enabled());
    menu = altF();
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_R);
    EXPECT_EQ(QApplication::activePopupWidget(), menu);
    EXPECT_EQ(kiptestmain->GetRoundOver(), 1);
    QTest::keyClick(menu, Qt::Key_Escape);
}
