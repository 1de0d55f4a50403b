// The platform layer's text at the screen boundary: the program's bytes in captions and
// fields, what the user's typing, pasting and assistive tools give back, and the combo box's
// changes.
#include <memory>
#include <string>
#include <vector>

#include "test_platform_support.h"

namespace {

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
    const std::string raw =
        "A\xFF"
        "B";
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
        TypeInto(*controls[i],
                 "A\xEF\xBF\xBD"
                 "B");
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

}  // namespace
