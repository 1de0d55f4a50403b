// The platform layer: bytes at the screen boundary, the handler guard and error report, the
// timer's enable rule and the show rule.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QtTest/QTest>
#include <QWidget>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Errors.h"
#include "platform/Form.h"
#include "questions/Errors.h"
#include "support/Act.h"
#include "support/FakeServices.h"

namespace {

platform::FormDesign testDesign(bool first = false) {
    platform::FormDesign d;
    d.caption = "test";
    d.width = 300;
    d.height = 200;
    d.fontName = S("ＭＳ Ｐゴシック");
    (void)first;
    return d;
}

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake().Reset();
        platform::Application::ResetMainForm();
        platform::Application::SetTitle(S("KipKip TEST ver1.3"));
        main_ = std::make_unique<platform::Form>(testDesign());
        other_ = std::make_unique<platform::Form>(testDesign());
        main_->Show();
    }
    void TearDown() override {
        other_.reset();
        main_.reset();
        platform::Application::ResetMainForm();
    }
    std::unique_ptr<platform::Form> main_;
    std::unique_ptr<platform::Form> other_;
};

TEST_F(PlatformTest, CaptionKeepsInvalidShiftJisBytesExactly) {
    // A lone lead byte, 0xFF, a lead byte at the end: not valid CP932, yet the caption must
    // compare equal to the line it was set from.
    const std::string raw = std::string("A\x81") + "\xFF" + "B\x82\xA0" + "\x9F";
    platform::Button b(*main_, 0, 0, 50, 20, raw);
    platform::Label l(*main_, 0, 30, 50, 20, raw);
    platform::Edit e(*main_, 0, 60, 50, 20, raw);
    platform::Memo m(*main_, 0, 90, 50, 50);
    m.SetText(raw);
    EXPECT_EQ(b.Caption(), raw);
    EXPECT_EQ(l.Caption(), raw);
    EXPECT_EQ(e.Text(), raw);
    EXPECT_EQ(m.Text(), raw);
}

TEST_F(PlatformTest, UserTextComesBackAsCp932WithCrLf) {
    platform::Edit e(*main_, 0, 0, 100, 20, "x");
    TypeInto(e, "日本語\xE2\x82\xAC");  // the euro sign is not in CP932
    EXPECT_EQ(e.Text(), S("日本語") + "?");

    platform::Memo m(*main_, 0, 30, 100, 50);
    TypeInto(m, "一\n二");
    EXPECT_EQ(m.Text(), S("一") + "\r\n" + S("二"));
}

TEST_F(PlatformTest, MemoAppendsLinesByTheLogRule) {
    platform::Memo m(*main_, 0, 0, 100, 50);
    m.AppendLine("a");
    m.AppendLine("b");
    EXPECT_EQ(m.Text(), "a\r\nb\r\n");
    // The user typed at the end without a line break: the next line starts on a new line
    // and the text then ends without CR LF.
    TypeInto(m, "a\nb\nc");
    m.AppendLine("d");
    EXPECT_EQ(m.Text(), "a\r\nb\r\nc\r\nd");
    m.AppendLine("e");
    EXPECT_EQ(m.Text(), "a\r\nb\r\nc\r\nd\r\ne");
}

// ---- fields under the user's hands ---------------------------------------------------------

TEST_F(PlatformTest, AFieldGivesBackTheProgramsBytesOnlyWhileItShowsThem) {
    // 0xFF is no CP932 byte: shown as a replacement character, given back exactly while the
    // field shows the program's text.
    const std::string raw = "A\xFF" "B";
    platform::Edit e(*main_, 0, 0, 100, 20, raw);
    platform::Memo m(*main_, 0, 30, 100, 50);
    m.SetText(raw);
    platform::ComboBox c(*main_, 0, 90, 100, 20);
    c.SetText(raw);
    platform::Control* controls[] = {&e, &m, &c};
    auto text = [&](int i) { return i == 0 ? e.Text() : i == 1 ? m.Text() : c.Text(); };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(text(i), raw);
        TypeInto(*controls[i], "AB");
        EXPECT_EQ(text(i), "AB");
        // Typed back as it was shown: the field shows the program's text again.
        TypeInto(*controls[i], "A\xEF\xBF\xBD" "B");
        EXPECT_EQ(text(i), raw);
    }
}

TEST_F(PlatformTest, AnAssistiveToolsEditIsTheUsers) {
    platform::Edit e(*main_, 0, 0, 100, 20, "x");
    platform::Memo m(*main_, 0, 30, 100, 50);
    m.SetText("x");
    platform::ComboBox c(*main_, 0, 90, 100, 20);
    c.AddItem("x");
    c.SetText("x");
    int changes[3] = {0, 0, 0};
    e.OnChange = [&] { ++changes[0]; };
    m.OnChange = [&] { ++changes[1]; };
    c.OnChange = [&] { ++changes[2]; };

    SetTextByAccessibility(e, "山");
    SetTextByAccessibility(m, "一\n二");
    SetTextByAccessibility(c, "川");

    EXPECT_EQ(e.Text(), S("山"));
    EXPECT_EQ(m.Text(), S("一") + "\r\n" + S("二"));
    EXPECT_EQ(c.Text(), S("川"));
    EXPECT_EQ(changes[0], 1);
    EXPECT_GE(changes[1], 1);  // the tool removes the old text, then inserts the new
    EXPECT_EQ(changes[2], 1);
    // The program's own changes run no handler.
    const int before = changes[0] + changes[1] + changes[2];
    e.SetText("y");
    m.SetText("y");
    c.SetText("y");
    EXPECT_EQ(changes[0] + changes[1] + changes[2], before);
}

// A one-line field holds one line: every line break that reaches it, however it comes,
// becomes one blank, as the field draws it.
TEST_F(PlatformTest, AOneLineFieldTurnsLineBreaksIntoBlanks) {
    struct Case {
        const char* name;
        std::string given;
        std::string stored;
    } cases[] = {
        {"LF", "x\ny", "x y"},
        {"CrLfIsOneBreak", "x\r\ny", "x y"},
        {"LoneCR", "x\ry", "x y"},
        {"ParagraphSeparator", "x\xE2\x80\xA9y", "x y"},
        {"LineSeparator", "x\xE2\x80\xA8y", "x y"},
        {"TwoBreaks", "x\n\ny", "x  y"},
        {"TrailingBreak", "x\r\n", "x "},
        {"Nul", std::string("x\0y", 3), "x y"},
        {"NoBreak", "x y", "x y"},
    };
    platform::Edit e(*main_, 0, 0, 100, 20, "");
    platform::ComboBox c(*main_, 0, 30, 100, 20);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        SetTextByAccessibility(e, k.given);
        EXPECT_EQ(e.Text(), k.stored);
        SetTextByAccessibility(c, k.given);
        EXPECT_EQ(c.Text(), k.stored);
        if (k.given.find('\0') != std::string::npos) continue;  // the clipboard ends text at a NUL
        PasteInto(e, k.given);
        EXPECT_EQ(e.Text(), k.stored);
        PasteInto(c, k.given);
        EXPECT_EQ(c.Text(), k.stored);
    }
    // Return in a one-line field is no break either.
    TypeInto(e, "x\ny");
    EXPECT_EQ(e.Text(), "xy");
}

class ComboBoxTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        combo_ = std::make_unique<platform::ComboBox>(*main_, 0, 0, 80, 22);
        for (const char* item : {"9", "10", "12", "14"}) combo_->AddItem(item);
        other_field_ = std::make_unique<platform::Edit>(*main_, 0, 40, 80, 22, "");
        combo_->OnChange = [this] { seen_.push_back(combo_->Text()); };
    }
    void TearDown() override {
        combo_.reset();
        other_field_.reset();
        PlatformTest::TearDown();
    }
    std::unique_ptr<platform::ComboBox> combo_;
    std::unique_ptr<platform::Edit> other_field_;
    std::vector<std::string> seen_;  // Text() at each OnChange
};

TEST_F(ComboBoxTest, EnteringLeavingEnterEscapeAndTheWheelOutsideChangeNothing) {
    for (const char* text : {"12", "Arial", ""}) {
        SCOPED_TRACE(text);
        combo_->SetText(text);
        ClickInto(*combo_);
        ClickInto(*other_field_);
        ClickInto(*combo_);
        PressKey(Qt::Key_Return);
        PressKey(Qt::Key_Escape);
        ClickInto(*other_field_);
        Wheel(*combo_, 120);
        Wheel(*combo_, -120);
        EXPECT_EQ(combo_->Text(), text);
        EXPECT_TRUE(seen_.empty());
    }
}

TEST_F(ComboBoxTest, EachKeystrokeThatChangesTheTextIsAChangeAndNothingIsCompleted) {
    combo_->SetText("12");
    TypeInto(*combo_, "1");
    EXPECT_EQ(combo_->Text(), "1");
    TypeInto(*combo_, "14");  // "1" over "1" changes nothing; "4" does
    PressKey(Qt::Key_Return);
    ClickInto(*other_field_);
    EXPECT_EQ(seen_, (std::vector<std::string>{"1", "14"}));
    EXPECT_EQ(combo_->Text(), "14");
}

TEST_F(ComboBoxTest, AnItemChosenIsAChangeOnlyWhenItDiffersFromTheText) {
    combo_->SetText("10");
    Choose(*combo_, 3);
    EXPECT_EQ(seen_, std::vector<std::string>{"14"});
    Choose(*combo_, 3);
    EXPECT_EQ(seen_.size(), 1u);

    // With the focus the wheel and the arrow keys step through the list, from the item on
    // show: the program's text counts as that item.
    combo_->SetText("10");
    ClickInto(*combo_);
    Wheel(*combo_, -120);
    EXPECT_EQ(combo_->Text(), "12");
    PressKey(Qt::Key_Up);
    EXPECT_EQ(combo_->Text(), "10");
    EXPECT_EQ(seen_, (std::vector<std::string>{"14", "12", "10"}));
}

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
    QTest::qWait(200);
    t.SetEnabled(true);  // already running: the interval is not restarted
    EXPECT_LT(Remaining(t), 900);
    Tick(t);
    EXPECT_EQ(ticks, 1);
    t.SetEnabled(false);
    EXPECT_FALSE(Running(t));
    Tick(t);  // a stopped timer does not tick
    EXPECT_EQ(ticks, 1);
    QTest::qWait(100);
    t.SetEnabled(true);  // a fresh interval
    EXPECT_GT(Remaining(t), 900);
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
            EXPECT_EQ(right.Widget()->geometry(), QRect(124 - w, 10, w, QFontMetrics(right.Widget()->font()).height()));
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

}  // namespace
