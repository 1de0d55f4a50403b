// The platform layer's rules: the handler guard and error report, disabled and hidden
// controls, the timer's enable rule, the show rule, menu items, fonts and the label fit.
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QMenuBar>
#include <QToolButton>
#include <QWidget>
#include <QtTest/QTest>

#include <stdexcept>
#include <string>

#include "platform/Errors.h"
#include "questions/Errors.h"
#include "test_platform_support.h"

namespace {

TEST(ErrorReportText, AddsAFullStopByByteValue) {
    struct Case {
        std::string message, expected;
    } cases[] = {
        {"", ""},
        {"abc", "abc."},
        {"abc.", "abc."},
        {"(13)", "(13)"},
        {"x 7", "x 7."},
        {"a!", "a!"},
        {S("ﾌｧｲﾙ"), S("ﾌｧｲﾙ") + "."},
        {S("開けません"), S("開けません") + "."},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::ErrorReportText(c.message), c.expected) << c.message;
}

TEST_F(PlatformTest, ErrorInAHandlerIsReportedAndTheProgramGoesOn) {
    platform::Button b(*main_, 0, 0, 50, 20, "b");
    int after = 0;
    b.OnClick = [] { throw questions::EListError(13); };
    Click(b);
    b.OnClick = [&] { ++after; };
    Click(b);
    ASSERT_EQ(fake().messages.size(), 1u);
    const auto& report = fake().messages[0];
    EXPECT_EQ(report.caption, S("KipKip TEST ver1.3"));
    EXPECT_EQ(report.icon, platform::MsgIcon::Error);
    EXPECT_EQ(report.text, S("ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (13)"));  // ends in ")": no "."
    EXPECT_EQ(after, 1);

    b.OnClick = [] { throw std::runtime_error("boom"); };
    Click(b);
    ASSERT_EQ(fake().Errors().size(), 2u);
    EXPECT_EQ(fake().Errors()[1], "boom.");
}

TEST_F(PlatformTest, DisabledButtonIgnoresPresses) {
    platform::Button b(*main_, 0, 0, 50, 20, "b");
    int clicks = 0;
    b.OnClick = [&] { ++clicks; };
    b.SetEnabled(false);
    Click(b);
    EXPECT_EQ(clicks, 0);
}

TEST_F(PlatformTest, FocusingADisabledControlRaisesTheFocusError) {
    platform::Button b(*main_, 0, 0, 50, 20, "b");
    b.SetEnabled(false);
    try {
        b.SetFocus();
        FAIL() << "no error";
    } catch (const platform::EInvalidOperation& e) {
        EXPECT_EQ(std::string(e.what()), S("無効/非表示ｳｨﾝﾄﾞｳにはﾌｫｰｶｽを設定できません"));
    }
    b.SetEnabled(true);
    EXPECT_NO_THROW(b.SetFocus());
    // A control on a hidden window cannot take the focus either.
    platform::Button hidden(*other_, 0, 0, 50, 20, "h");
    EXPECT_THROW(hidden.SetFocus(), platform::EInvalidOperation);
}

TEST_F(PlatformTest, TimerEnableRule) {
    platform::Timer t(*main_, 1000);
    int ticks = 0;
    t.OnTimer = [&] { ++ticks; };
    EXPECT_FALSE(t.Enabled());
    EXPECT_FALSE(Running(t));
    t.SetEnabled(true);
    EXPECT_TRUE(Running(t));
    // Some of the interval goes by (however slowly a loaded machine lets the loop run; a tick
    // that falls due meanwhile starts a new interval, which is just as good).
    for (QDeadlineTimer bound(10000); Remaining(t) > 800; QTest::qWait(20))
        ASSERT_FALSE(bound.hasExpired()) << "the interval never ran down";
    t.SetEnabled(true);  // already running: the interval is not restarted
    EXPECT_LE(Remaining(t), 800);
    const int before = ticks;
    Tick(t);
    EXPECT_EQ(ticks, before + 1);
    t.SetEnabled(false);
    EXPECT_FALSE(Running(t));
    Tick(t);  // a stopped timer does not tick
    EXPECT_EQ(ticks, before + 1);
    QTest::qWait(100);
    QElapsedTimer since;
    since.start();
    t.SetEnabled(true);  // a fresh interval: a whole second less what has passed since
    EXPECT_GE(Remaining(t) + since.elapsed(), 990);
}

TEST_F(PlatformTest, ShowRunsTheShowingHandlerOnlyFromHidden) {
    int shown = 0;
    other_->OnShow = [&] { ++shown; };
    EXPECT_FALSE(other_->Visible());
    other_->Show();
    EXPECT_TRUE(other_->Visible());
    other_->Show();
    EXPECT_EQ(shown, 1);
    other_->Close();  // not the main window: only hidden
    EXPECT_FALSE(other_->Visible());
    other_->Show();
    EXPECT_EQ(shown, 2);
}

TEST_F(PlatformTest, CloseKindButtonHidesItsWindowWithoutItsHandler) {
    other_->Show();
    platform::BitBtn close(*other_, 0, 0, 50, 20, S("閉じる(&C)"), platform::BitBtnKind::Close);
    int clicks = 0;
    close.OnClick = [&] { ++clicks; };
    Click(close);
    EXPECT_FALSE(other_->Visible());
    EXPECT_EQ(clicks, 0);
}

TEST_F(PlatformTest, MenuItemKeepsItsCheckMarkUnderHandlerControl) {
    platform::MainMenu menu(*main_);
    platform::MenuItem top(menu, "T");
    platform::MenuItem item(top, "I");
    int clicks = 0;
    item.OnClick = [&] { ++clicks; };
    item.SetChecked(true);
    Click(item);
    EXPECT_TRUE(item.Checked());
    EXPECT_EQ(clicks, 1);
}

TEST_F(PlatformTest, FontSizeInPointsAndPixels) {
    platform::Label l(*main_, 0, 0, 10, 10, "x");
    l.font().SetHeight(16);
    EXPECT_EQ(l.font().Size(), 12);
    l.font().SetSize(14);
    EXPECT_EQ(l.font().Height(), 19);
    EXPECT_EQ(l.font().Size(), 14);
}

// A label fits its text; in a hidden window the fit waits until the label is shown or its
// geometry is asked for, and must then give what fitting at once would have given.
TEST_F(PlatformTest, LabelFitsItsTextWhetherItsWindowIsShownOrNot) {
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "window shown" : "window hidden");
        platform::Form& form = shown ? *main_ : *other_;
        platform::Label right(form, 100, 10, 24, 13, "0 / 0", platform::Alignment::Right);
        platform::Label left(form, 10, 40, 24, 13, "0");
        for (platform::Label* l : {&right, &left}) {
            l->SetCaption("123 / 4567");
            l->font().SetHeight(20);
            l->font().SetBold(true);
        }
        const int w = QFontMetrics(right.Widget()->font()).horizontalAdvance(QStringLiteral("123 / 4567"));
        EXPECT_GT(w, 24);
        if (!shown) {
            // Shown: the widget itself is fitted before anything is drawn.
            form.Show();
            EXPECT_EQ(right.Widget()->geometry(),
                      QRect(124 - w, 10, w, QFontMetrics(right.Widget()->font()).height()));
            form.Hide();
        }
        EXPECT_EQ(right.Left() + right.Width(), 124) << "a right-aligned label keeps its right edge";
        EXPECT_EQ(right.Width(), w);
        EXPECT_EQ(left.Left(), 10);
        EXPECT_EQ(left.Width(), w);
    }
}

TEST_F(PlatformTest, BoundsSetAfterACaptionStayWhenTheWindowIsShown) {
    platform::Label l(*other_, 10, 10, 24, 13, "0");
    l.SetCaption("a much longer caption");
    l.SetBounds(5, 6, 40, 30);
    other_->Show();
    EXPECT_EQ(l.Widget()->geometry(), QRect(5, 6, 40, 30));
    l.SetCaption("x");  // and a later caption fits again
    EXPECT_EQ(l.Height(), QFontMetrics(l.Widget()->font()).height());
}

TEST_F(PlatformTest, WindowsJapaneseFacesAreDrawnWithTheIpaFonts) {
    const struct {
        const char* face;
        const char* family;
    } cases[] = {
        {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"ＭＳ ゴシック", "IPAGothic"},
        {"ＭＳ Ｐ明朝", "IPAPMincho"},
        {"ＭＳ 明朝", "IPAMincho"},
    };
    for (const auto& c : cases) {
        platform::Label l(*main_, 0, 0, 10, 10, S("日本語"));
        l.font().SetName(S(c.face));
        EXPECT_EQ(QFontInfo(l.Widget()->font()).family(), QString::fromLatin1(c.family)) << c.face;
    }
}

// The style loads the menu bar's overflow arrow only when it is drawn (a start-up saving);
// a menu bar too narrow for its menus must still show it, drawn.
TEST_F(PlatformTest, AMenuBarTooNarrowForItsMenusShowsItsOverflowArrow) {
    QWidget window;
    auto* bar = new QMenuBar(&window);
    for (int i = 1; i <= 12; ++i) bar->addMenu(QString::fromUtf8("メニュー%1").arg(i));
    window.resize(120, 60);
    bar->setGeometry(0, 0, 120, bar->sizeHint().height());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << "the window never showed";
    auto* arrow = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    ASSERT_NE(arrow, nullptr) << "no overflow button";
    ASSERT_TRUE(arrow->isVisible()) << "the menus do not fit, yet there is no arrow";

    const QImage drawn = arrow->grab().toImage();
    const QIcon icon = arrow->icon();
    EXPECT_FALSE(icon.isNull());
    EXPECT_FALSE(icon.pixmap(16, 16).isNull());
    arrow->setIcon(QIcon());
    const QImage bare = arrow->grab().toImage();
    arrow->setIcon(icon);
    EXPECT_TRUE(drawn != bare) << "the arrow's picture is not drawn";
}

}  // namespace
