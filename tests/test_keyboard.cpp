// The keyboard and mouse as a desktop user works them: Return and Enter press the focused
// button, the focus is never handed to a control by a lock, a double-click on the time label
// is one click and a double-click, and the small controls look and behave as on the desktop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <QtTest/QTest>
#include <functional>
#include <string>

#include "forms/History.h"
#include "platform/HelpViewer.h"
#include "platform/Services.h"
#include "test_quiz_support.h"

using namespace quiz;

namespace {

class KeyboardTest : public WindowSetTest {};

// Asks the window for its own focus widget, which Qt keeps even while the window is not the active
// one, so tests can read the focus without activating the window first.
QWidget* focusOf(platform::Form& form) { return form.Window()->focusWidget(); }

// The help viewer's window, once it has been made.
QWidget* helpWindow() {
    // Hidden windows are matched too, so a caller that needs the viewer on show must check
    // isVisible() itself.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("kiptestHelp")) return w;
    return nullptr;
}

// Loads three records and starts a round: the focus is on the first answer button.
void startRound() {
    LoadLines(NumberedSet(3));
    Click(kiptestmain->BitBtn3);
    // ASSERT_ needs a function returning void, and a failure leaves only this helper: the calling
    // test carries on after it.
    ASSERT_EQ(focusOf(*kiptestmain), kiptestmain->Btn1.Widget());
}

// The button comes from a call, not a stored reference, because googletest builds the parameter
// values before any fixture's SetUp has run, and ReturnPresses replaces the window set for each
// key.
struct PressCase {
    const char* name;
    std::function<platform::Control&()> setUp;  // shows the window, returns the button
    std::function<bool()> pressed;              // whether the button's command ran
};

// googletest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class ReturnPresses : public KeyboardTest, public ::testing::WithParamInterface<PressCase> {};

}  // namespace

TEST_P(ReturnPresses, TheFocusedButton) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Enter");
        // Each key gets a fresh window set, so what the first key did cannot satisfy pressed() for
        // the second. The calls stay paired: this TearDown ends the SetUp made by the framework or
        // by the previous pass, and the framework's own TearDown ends the last one.
        TearDown();
        WindowSetTest::SetUp();
        platform::Control& button = GetParam().setUp();
        button.Widget()->setFocus();
        // keyClick delivers to the widget it is given, focused or not, so this check is what shows
        // that the button really accepted the focus.
        ASSERT_EQ(button.Widget(), button.Widget()->window()->focusWidget());
        // Qt marks keypad keys with KeypadModifier, so Enter is sent as the real key would arrive.
        // That modifier must not count as a modified Return, which does not press.
        QTest::keyClick(button.Widget(), key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_TRUE(GetParam().pressed());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ReturnPresses,
    ::testing::Values(
        PressCase{
            "Answer",
            []() -> platform::Control& {
                startRound();
                return kiptestmain->Btn1;
            },
            [] { return kiptestmain->GetAnsweredCount() == 1 && !kiptestmain->Label1.Caption().empty(); }},
        PressCase{"Start",
                  []() -> platform::Control& {
                      LoadLines(NumberedSet(3));
                      return kiptestmain->BitBtn3;
                  },
                  [] { return kiptestmain->Btn1.Enabled() && kiptestmain->Timer1.Enabled(); }},
        PressCase{"Hint",
                  []() -> platform::Control& {
                      startRound();
                      return kiptestmain->BitBtn4;
                  },
                  [] { return fake().messages.size() == 1 && fake().messages[0].caption == S("ヒント"); }},
        PressCase{"Load", []() -> platform::Control& { return kiptestmain->BitBtn1; },
                  [] { return fake().dialogs.size() == 1; }},
        PressCase{"Close", []() -> platform::Control& { return kiptestmain->BitBtn2; },
                  [] { return !kiptestmain->Visible(); }},
        PressCase{"EditorAdd",
                  []() -> platform::Control& {
                      Form1->Show();
                      return Form1->BitBtn6;
                  },
                  [] { return Form1->GetEditBank()->Count() > 7; }},
        PressCase{"ResultInsert",
                  []() -> platform::Control& {
                      Form2->Show();
                      return Form2->BtnInsert;
                  },
                  [] { return !Form2->Memo2.Text().empty(); }}),
    [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

// Both keys are sent before the count is read: zero shows that neither of them pressed the button.
TEST_F(KeyboardTest, ModifiedReturnDoesNotPress) {
    startRound();
    QTest::keyClick(kiptestmain->Btn1.Widget(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(kiptestmain->Btn1.Widget(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(kiptestmain->GetAnsweredCount(), 0);
}

TEST_F(KeyboardTest, ATimeOutKeepsTheFocusOffTheHintButton) {
    startRound();
    const int limit = kiptestmain->GetTimeLimit();
    // As many ticks as the limit lock the answers without ending the question; the time-out itself
    // takes one tick more. With a limit of 12, the 12th tick locks and the 13th brings the next
    // question.
    for (int t = 0; t < limit; ++t) Tick(kiptestmain->Timer1);
    ASSERT_FALSE(kiptestmain->Btn1.Enabled()) << "the answers lock when the time is up";
    // Qt moves the focus along when the focused widget is disabled. If it landed on the hint
    // button, a key meant for an answer would open the hint.
    EXPECT_NE(focusOf(*kiptestmain), kiptestmain->BitBtn4.Widget());

    // Space and Return meant for the answer button open nothing while the countdown runs.
    KeyToFocus(*kiptestmain, Qt::Key_Space);
    KeyToFocus(*kiptestmain, Qt::Key_Return);
    EXPECT_TRUE(fake().messages.empty());

    Tick(kiptestmain->Timer1);  // the time-out: the next question enables the answers
    ASSERT_EQ(kiptestmain->Label5.Caption(), S("時間切れ"));
    EXPECT_EQ(focusOf(*kiptestmain), kiptestmain->Btn1.Widget()) << "the focus is back where it was";
    KeyToFocus(*kiptestmain, Qt::Key_Space);
    // The timed-out question counts as answered, so the count is 1 before Space is pressed and 2
    // after it.
    EXPECT_EQ(kiptestmain->GetAnsweredCount(), 2) << "Space answers the next question";
    EXPECT_TRUE(fake().messages.empty());
}

// The counterpart of the test above: the focus goes back to the answer button only if the user has
// not moved it. The last tick enables the answers again, yet the hint button keeps the focus.
TEST_F(KeyboardTest, FocusMovedByTheUserDuringALockStaysWhereTheUserPutIt) {
    startRound();
    for (int t = 0; t < kiptestmain->GetTimeLimit(); ++t) Tick(kiptestmain->Timer1);
    kiptestmain->BitBtn4.Widget()->setFocus(Qt::TabFocusReason);
    Tick(kiptestmain->Timer1);
    EXPECT_EQ(focusOf(*kiptestmain), kiptestmain->BitBtn4.Widget());
}

TEST_F(KeyboardTest, DoubleClickOnTheTimeLabelTogglesThePauseOnce) {
    startRound();
    ASSERT_TRUE(kiptestmain->Timer1.Enabled());
    DoubleClick(kiptestmain->Label8);
    // If the second press also counted as a click, the pause would be switched on and off again
    // and the timer would be running here.
    EXPECT_FALSE(kiptestmain->Timer1.Enabled()) << "the second press is a double-click only";
    Click(kiptestmain->Label8);
    EXPECT_TRUE(kiptestmain->Timer1.Enabled());
    // A press dragged off the label and let go outside it is no click.
    QTest::mousePress(kiptestmain->Label8.Widget(), Qt::LeftButton);
    // The point is relative to the label, so (-3, -3) lies just outside its top left corner. The
    // timer was running before the press, so a release taken as a click would have paused it.
    QTest::mouseRelease(kiptestmain->Label8.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(-3, -3));
    EXPECT_TRUE(kiptestmain->Timer1.Enabled());
}

TEST_F(KeyboardTest, SpeedButtonIsRaisedAndNeverTakesTheFocus) {
    Form1->Show();
    // The focus is put on an edit field first, so that the click on the speed button has something
    // to take it from.
    Form1->Edit1.Widget()->setFocus();
    ASSERT_EQ(focusOf(*Form1), Form1->Edit1.Widget());
    auto* b = qobject_cast<QPushButton*>(Form1->SpeedButton1.Widget());
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->isFlat());
    Click(Form1->SpeedButton1);
    EXPECT_EQ(focusOf(*Form1), Form1->Edit1.Widget());
}

TEST_F(KeyboardTest, WrappingLabelShowsAllItsLines) {
    AboutBox->Show();
    QApplication::processEvents();
    auto* l = qobject_cast<QLabel*>(AboutBox->Comments.Widget());
    ASSERT_NE(l, nullptr);
    // heightForWidth gives the height the wrapped text needs at the label's present width, so the
    // label must have grown downwards and not sideways.
    EXPECT_GE(AboutBox->Comments.Height(), l->heightForWidth(AboutBox->Comments.Width()));
    EXPECT_EQ(AboutBox->Comments.Width(), 221) << "the width stays as designed";
}

TEST_F(KeyboardTest, FontSizeZeroDrawsAtTheDefaultSize) {
    Form1->Show();
    platform::Label& l = Form1->Label4;
    l.font().SetSize(0);
    EXPECT_EQ(l.font().Size(), 0) << "the size reads back as set";
    // QFontInfo reports the font actually used for drawing, whereas the size read back above is
    // only the stored setting.
    const int px = QFontInfo(l.Widget()->font()).pixelSize();
    EXPECT_EQ(px, QFontInfo(QApplication::font()).pixelSize());
    EXPECT_GT(px, 6);
}

// The keys 1 to 4, on the main keyboard and the keypad, answer with the button they number,
// wherever the focus is in the window but in the question area, which takes them as text.
TEST_F(KeyboardTest, DigitKeysAnswerWithTheButtonTheyNumber) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int button;
    } cases[] = {{Qt::Key_1, Qt::NoModifier, 0},     {Qt::Key_2, Qt::NoModifier, 1},
                 {Qt::Key_3, Qt::NoModifier, 2},     {Qt::Key_4, Qt::NoModifier, 3},
                 {Qt::Key_1, Qt::KeypadModifier, 0}, {Qt::Key_4, Qt::KeypadModifier, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(QKeyCombination(c.modifiers, c.key)).toString().toStdString());
        TearDown();
        WindowSetTest::SetUp();
        startRound();
        // The window is the one the user works in; the focus is on another button than the
        // one the key names.
        Activate(kiptestmain->Window());
        kiptestmain->BitBtn3.Widget()->setFocus();
        // The caption is taken before the key is sent, so the comparison does not depend on what
        // the answer does to the buttons. The index counts from 0: key 4 is button 3.
        const std::string chosen = AnswerButtons()[static_cast<size_t>(c.button)]->Caption();
        QTest::keyClick(focusOf(*kiptestmain), c.key, c.modifiers);
        EXPECT_EQ(kiptestmain->GetAnsweredCount(), 1);
        EXPECT_EQ(kiptestmain->Label1.Caption(), chosen) << "the answer is that button's";
    }
}

TEST_F(KeyboardTest, DigitKeysTypeIntoTheQuestionAreaAndAnswerNothingOutsideARound) {
    startRound();
    ClickInto(kiptestmain->Memo1);
    const std::string before = kiptestmain->Memo1.Text();
    QTest::keyClick(focusOf(*kiptestmain), Qt::Key_2);
    EXPECT_EQ(kiptestmain->GetAnsweredCount(), 0);
    // The questions are q1 to q3, so a 2 may be in the text already; only together with this
    // comparison does finding the digit show that it was typed.
    EXPECT_NE(kiptestmain->Memo1.Text(), before);
    EXPECT_NE(kiptestmain->Memo1.Text().find('2'), std::string::npos) << "the key typed its digit";

    // Once the time is up the answers are locked: the keys lock with them.
    kiptestmain->BitBtn3.Widget()->setFocus();
    // The loop stops at the lock. One more tick would be the time-out, which counts as an answer
    // and would spoil the zero expected below.
    for (int t = 0; t < kiptestmain->GetTimeLimit(); ++t) Tick(kiptestmain->Timer1);
    ASSERT_FALSE(kiptestmain->Btn1.Enabled());
    QTest::keyClick(focusOf(*kiptestmain), Qt::Key_1);
    EXPECT_EQ(kiptestmain->GetAnsweredCount(), 0);
    EXPECT_TRUE(kiptestmain->Label1.Caption() == S("************"));
}

TEST_F(KeyboardTest, EscapeClosesTheWindowsThatOnlyShowSomething) {
    LoadLines(NumberedSet(3));
    const struct {
        const char* name;
        std::function<QWidget*()> open;
    } cases[] = {
        {"version", [] { return Click(kiptestmain->About1), AboutBox->Window(); }},
        {"history", [] { return Click(kiptestmain->gakushukiroku), kiptestmain->HistoryWindow()->Window(); }},
        {"help",
         [] {
             platform::ShowHelpWindow(S("kiptest.hlp"), platform::HELP_CONTENTS, kiptestmain);
             return helpWindow();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* w = c.open();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        Activate(w);
        // The key goes where a user's would, to the focused control, from which Qt passes it up to
        // the window if the control does not take it. A window with no focused control gets it
        // directly.
        QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    }
    Activate(kiptestmain->Window());
    QTest::keyClick(kiptestmain->Window(), Qt::Key_Escape);
    EXPECT_TRUE(kiptestmain->Visible()) << "Escape never closes the quiz";
}

TEST_F(KeyboardTest, AfterAddTheNextRecordIsTypedFromItsFirstField) {
    LoadLines(NumberedSet(3));
    Form1->Show();
    TypeInto(Form1->Edit7, "w3");
    PressKey(Qt::Key_Tab);
    ASSERT_EQ(focusOf(*Form1), Form1->BitBtn6.Widget());
    PressKey(Qt::Key_Return);
    // Seven header lines and three records of six lines make 25; the added record brings the count
    // to 31.
    ASSERT_EQ(Form1->GetEditBank()->Count(), 31);
    EXPECT_EQ(focusOf(*Form1), Form1->Edit2.Widget());
    EXPECT_EQ(Form1->Label5.Caption(), S("ヒント"));
}
