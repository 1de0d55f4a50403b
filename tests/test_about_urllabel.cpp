// The version window and the hyperlink label.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QtTest/QTest>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "controls/URLLabel.h"
#include "platform/Form.h"
#include "support/FakeServices.h"
#include "support/WindowSetTest.h"

namespace platform {
// Sits in the namespace of Color because GoogleTest finds PrintTo by argument-dependent lookup; a
// failed comparison then shows the colour's number.
static void PrintTo(Color c, std::ostream* os) { *os << "Color(" << static_cast<int>(c) << ")"; }
}  // namespace platform

using platform::Color;

// ---- version window ------------------------------------------------------------------------

using AboutBoxTest = WindowSetTest;

// The main window is hidden first, so finding it visible at the end can only be the work of the OK
// click.
TEST_F(AboutBoxTest, OkHidesTheVersionWindowAndBringsBackTheMainWindow) {
    kiptestmain->Hide();
    AboutBox->Show();
    ASSERT_TRUE(AboutBox->Visible());

    Click(AboutBox->OKButton);

    EXPECT_FALSE(AboutBox->Visible());
    EXPECT_TRUE(kiptestmain->Visible());
}

TEST_F(AboutBoxTest, EnterPressesOk) {
    kiptestmain->Hide();
    AboutBox->Show();
    // Delivers the events queued by Show before the focus is read.
    QApplication::processEvents();
    QWidget* focus = AboutBox->Window()->focusWidget();
    // Stops the test here on a mismatch, since the key below is sent straight to this widget and
    // would otherwise prove nothing about the OK button.
    ASSERT_EQ(focus, AboutBox->OKButton.Widget());

    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(focus, &enter);

    EXPECT_FALSE(AboutBox->Visible());
    EXPECT_TRUE(kiptestmain->Visible());
}

// The main window staying hidden is what tells closing apart from pressing OK, which would bring
// it back.
TEST_F(AboutBoxTest, CloseBoxOnlyHides) {
    kiptestmain->Hide();
    AboutBox->Show();

    AboutBox->Close();

    EXPECT_FALSE(AboutBox->Visible());
    EXPECT_FALSE(kiptestmain->Visible()) << "closing must not run OKButtonClick";
}

TEST_F(AboutBoxTest, PressOnTheAddressOpensIt) {
    AboutBox->Show();
    const std::string address = AboutBox->URLLabel1.Caption();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    ASSERT_EQ(address.rfind("https://", 0), 0u) << address;

    // Only the press is sent, with no release: the address has to open as the button goes down.
    QTest::mousePress(AboutBox->URLLabel1.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));

    ASSERT_EQ(fake().shellRequests.size(), 1u);
    EXPECT_EQ(fake().shellRequests[0].first, "OPEN");
    EXPECT_EQ(fake().shellRequests[0].second, address);
    EXPECT_EQ(AboutBox->URLLabel1.font().GetColor(), Color::Red);
}

// ---- hyperlink label -----------------------------------------------------------------------

namespace {

// The label with the mouse position under the test's control.
class ProbeLabel : public TURLLabel {
public:
    using TURLLabel::TURLLabel;
    int mouseX = 0, mouseY = 0;
    // The position is relative to the label, not to the form: the label stands at (10, 10), yet
    // the cases count (0, 0) as its first pixel and (99, 19) as its last.
    void CursorPos(int& x, int& y) const override {
        x = mouseX;
        y = mouseY;
    }
};

// Button numbers as the cases write them: 1 is left, 2 right and 3 middle; any other number also
// gives left.
Qt::MouseButton qtButton(int button) {
    return button == 2 ? Qt::RightButton : button == 3 ? Qt::MiddleButton : Qt::LeftButton;
}

// The mouse entering and leaving the label, a button going down and up on it, as Qt
// delivers them to the label's widget.
void enterLabel(platform::Label& l) {
    // The three points are the position in the widget, in the window and on the screen. sendEvent
    // runs the handlers before it returns, so the caller can check the colour at once.
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(l.Widget()->mapToGlobal(QPoint(5, 5))));
    QApplication::sendEvent(l.Widget(), &e);
}
void leaveLabel(platform::Label& l) {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(l.Widget(), &e);
}
void pressOn(platform::Label& l, int button) {
    QTest::mousePress(l.Widget(), qtButton(button), Qt::NoModifier, QPoint(5, 5));
}
void releaseOn(platform::Label& l, int button) {
    QTest::mouseRelease(l.Widget(), qtButton(button), Qt::NoModifier, QPoint(5, 5));
}

platform::FormDesign probeDesign() {
    platform::FormDesign d;
    d.width = 200;
    d.height = 100;
    d.border = platform::BorderStyle::Dialog;
    return d;
}

// A window of its own holding one label 100 x 20 in green, as on the version window.
class URLLabelTest : public ::testing::Test {
protected:
    // Runs before each test and each parameterised case, so no colour or shell request carries
    // over. The form comes first because the label is constructed on it.
    void SetUp() override {
        fake().Reset();
        form = std::make_unique<platform::Form>(probeDesign());
        label = std::make_unique<ProbeLabel>(*form, 10, 10, 100, 20, S("https://example.org/"));
        // Keep the 100 x 20 rectangle the cases are written for, whatever the text's width.
        label->SetAutoSize(false);
        label->SetBounds(10, 10, 100, 20);
        // Green differs from the hot colour Aqua, the pushed colour Red and from Black, so a
        // restored colour cannot be mistaken for any of them.
        label->font().SetColor(Color::Green);
    }
    // Releases the label while the form it was built on still exists.
    void TearDown() override {
        label.reset();
        form.reset();
    }
    std::unique_ptr<platform::Form> form;
    std::unique_ptr<ProbeLabel> label;
};

// One mouse event of a scripted case. Only Down reads the button and only Up reads the position,
// whose default (50, 10) is the middle of the label.
struct Step {
    enum Kind { Enter, Leave, Down, Up } kind;
    int button = 1;
    int mouseX = 50, mouseY = 10;  // where the mouse is when the button goes up
};

Step enter() { return {Step::Enter}; }
Step leave() { return {Step::Leave}; }
Step down(int button) { return {Step::Down, button}; }
// The 1 merely fills the button field on the way to the position; the test always releases the
// left button.
Step upAt(int x, int y) { return {Step::Up, 1, x, y}; }

// The expected colour is the one after the last step, while opens counts the shell requests of all
// steps together.
struct ColourCase {
    const char* name;
    bool hotTrack;
    bool executable;
    std::vector<Step> steps;
    Color expected;
    size_t opens;
};

void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

class URLLabelColours : public URLLabelTest, public ::testing::WithParamInterface<ColourCase> {};

}  // namespace

// Plays the steps in order on a fresh label and checks only the final state, so each intermediate
// colour needs a shorter case of its own. For example, enter, down(1), upAt(100, 10) goes from
// Green to Aqua to Red and back to Green, because x = 100 is one past the last column.
TEST_P(URLLabelColours, FollowTheMouse) {
    const ColourCase& c = GetParam();
    label->SetHotTrack(c.hotTrack);
    label->SetExecutable(c.executable);
    for (const Step& s : c.steps) {
        switch (s.kind) {
        case Step::Enter:
            enterLabel(*label);
            break;
        case Step::Leave:
            leaveLabel(*label);
            break;
        case Step::Down:
            pressOn(*label, s.button);
            break;
        case Step::Up:
            // The position must be set before the release, because the label asks CursorPos for it
            // while handling that event.
            label->mouseX = s.mouseX;
            label->mouseY = s.mouseY;
            // The button goes up where it went down; only the mouse position counts.
            releaseOn(*label, 1);
            break;
        }
    }
    EXPECT_EQ(label->font().GetColor(), c.expected);
    EXPECT_EQ(fake().shellRequests.size(), c.opens);
}

// The release cases pin the rectangle to 0 <= x < 100 and 0 <= y < 20, with one case just beyond
// each side. Without an earlier entry no colour has been remembered, so a release outside gives
// Black even though the label was Green.
INSTANTIATE_TEST_SUITE_P(
    Rules, URLLabelColours,
    ::testing::Values(
        ColourCase{"EnterShowsHot", true, false, {enter()}, Color::Aqua, 0},
        ColourCase{"LeaveRestoresTheColourBeforeEntering", true, false, {enter(), leave()}, Color::Green, 0},
        ColourCase{"LeftPressShowsPushedAndOpens", true, true, {enter(), down(1)}, Color::Red, 1},
        ColourCase{"RightPressShowsPushedAndOpens", true, true, {enter(), down(2)}, Color::Red, 1},
        ColourCase{"MiddlePressShowsPushedAndOpens", true, true, {enter(), down(3)}, Color::Red, 1},
        ColourCase{"ReleaseInsideShowsHot", true, false, {enter(), down(1), upAt(50, 10)}, Color::Aqua, 0},
        ColourCase{
            "ReleaseOnTheLastPixelIsInside", true, false, {enter(), down(1), upAt(99, 19)}, Color::Aqua, 0},
        ColourCase{
            "ReleaseOnTheFirstPixelIsInside", true, false, {enter(), down(1), upAt(0, 0)}, Color::Aqua, 0},
        ColourCase{"ReleaseRightOfTheLabelRestores",
                   true,
                   false,
                   {enter(), down(1), upAt(100, 10)},
                   Color::Green,
                   0},
        ColourCase{
            "ReleaseBelowTheLabelRestores", true, false, {enter(), down(1), upAt(50, 20)}, Color::Green, 0},
        ColourCase{
            "ReleaseLeftOfTheLabelRestores", true, false, {enter(), down(1), upAt(-1, 10)}, Color::Green, 0},
        ColourCase{
            "ReleaseAboveTheLabelRestores", true, false, {enter(), down(1), upAt(50, -1)}, Color::Green, 0},
        ColourCase{"OutsideBeforeAnyEntryGivesBlack", true, false, {down(1), upAt(-5, -5)}, Color::Black, 0},
        ColourCase{"EachPressOpensAgain", true, true, {enter(), down(1), upAt(5, 5), down(1)}, Color::Red, 2},
        ColourCase{"NoHotTrackKeepsTheColourAndStillOpens",
                   false,
                   true,
                   {enter(), down(1), upAt(50, 10), leave()},
                   Color::Green,
                   1},
        ColourCase{"NoHotTrackKeepsTheColourOnPress", false, false, {enter(), down(2)}, Color::Green, 0},
        ColourCase{"NotExecutableOnlyColours", true, false, {enter(), down(1)}, Color::Red, 0}),
    [](const ::testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

TEST_F(URLLabelTest, StartsWithTheHandCursorAndTheStandardColours) {
    EXPECT_FALSE(label->Executable());
    EXPECT_TRUE(label->HotTrack());
    EXPECT_EQ(label->HotColor(), Color::Aqua);
    EXPECT_EQ(label->PushedColor(), Color::Red);
    EXPECT_EQ(label->Cursor(), crURLHand);
    // The registered picture, not a stock cursor: the "HANDPOINT" resource was found.
    EXPECT_EQ(label->Widget()->cursor().shape(), Qt::BitmapCursor);
}

// The caption holds spaces, quotes and shell characters; it must arrive as one unchanged string,
// neither split nor escaped.
TEST_F(URLLabelTest, OpenGetsTheCaptionAsOneArgument) {
    const std::string address = "https://example.org/a b?x=1&y=$(echo hi);rm -rf \"/tmp\"";
    label->SetCaption(address);
    label->SetExecutable(true);

    pressOn(*label, 1);

    ASSERT_EQ(fake().shellRequests.size(), 1u);
    EXPECT_EQ(fake().shellRequests[0], std::make_pair(std::string("OPEN"), address));
}

// Follows one hover through its events: the entry still uses the old hot colour, the press takes
// the new pushed colour and the release the new hot colour.
TEST_F(URLLabelTest, ChangedColoursApplyFromTheNextEvent) {
    enterLabel(*label);
    label->SetHotColor(Color::Blue);
    label->SetPushedColor(Color::Purple);
    EXPECT_EQ(label->font().GetColor(), Color::Aqua) << "a setter only stores and repaints";

    pressOn(*label, 1);
    EXPECT_EQ(label->font().GetColor(), Color::Purple);
    // The probe's mouse position is still its initial (0, 0), which lies inside, so the release
    // shows the hot colour instead of restoring Green.
    releaseOn(*label, 1);
    EXPECT_EQ(label->font().GetColor(), Color::Blue);

    // HotTrack turned off while hovering: leaving keeps the hot colour.
    label->SetHotTrack(false);
    // With HotTrack off the leave event changes nothing, so the Green remembered on entry does not
    // come back.
    leaveLabel(*label);
    EXPECT_EQ(label->font().GetColor(), Color::Blue);
}

// The label handles presses and releases itself, and this checks that OnClick still runs beside
// that. The left pair adds one click and the right pair none, so the count ends at 1.
TEST_F(URLLabelTest, KeepsTheLabelsOwnClick) {
    int clicks = 0;
    label->OnClick = [&] { ++clicks; };

    pressOn(*label, 1);
    releaseOn(*label, 1);
    pressOn(*label, 2);
    releaseOn(*label, 2);

    EXPECT_EQ(clicks, 1) << "a left click on the label runs OnClick as on any label";
}
