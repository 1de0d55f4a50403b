// The question editor's fonts: a file's size and face on the record fields, and the size and
// face combos that change them.
#include "test_editor_support.h"

using namespace editor;

namespace {

// ---- a file's font -------------------------------------------------------------------------

struct FontCase {
    const char* name;
    const char* line1;
    const char* line2;
    int size;  // points expected on Edit3 .. Edit7
    const char* face;
};
void PrintTo(const FontCase& c, std::ostream* os) { *os << c.name; }

class EditorOpenFontTest : public EditorTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(EditorOpenFontTest, HeaderSizeAndFaceApplyToTheRecordFields) {
    const FontCase& c = GetParam();
    Lines lines = SetLines(1);
    lines[1] = c.line1;
    lines[2] = S(c.line2);
    Open(lines);
    for (platform::Control* f : std::initializer_list<platform::Control*>{
             &Form1->Edit3, &Form1->Edit4, &Form1->Edit5, &Form1->Edit6, &Form1->Edit7}) {
        EXPECT_EQ(f->font().Size(), c.size);
        EXPECT_EQ(f->font().Name(), S(c.face));
    }
    // Edit1 and Edit2 keep the design's font.
    EXPECT_EQ(Form1->Edit2.font().Size(), 12);
    EXPECT_EQ(Form1->Edit2.font().Name(), S("ＭＳ Ｐゴシック"));
    EXPECT_EQ(Form1->ComboBox1.Text(), S(c.face));
    EXPECT_EQ(Form1->ComboBox3.Text(), std::to_string(c.size));
    EXPECT_EQ(Form1->GetEditFontName(), S(c.line2));
    EXPECT_EQ(Bank(), lines);  // the combos' handlers did not run
}

INSTANTIATE_TEST_SUITE_P(
    Headers, EditorOpenFontTest,
    ::testing::Values(FontCase{"SizeAndFace", "14", "ＭＳ 明朝", 14, "ＭＳ 明朝"},
                      FontCase{"NineWithLeadingBlank", " 9", "ＭＳ ゴシック", 9, "ＭＳ ゴシック"},
                      FontCase{"Largest26", "26", "ＭＳ Ｐ明朝", 26, "ＭＳ Ｐ明朝"},
                      FontCase{"EightIsTooSmall", "8", "Arial", 12, "ＭＳ Ｐゴシック"},
                      FontCase{"TwentySevenIsTooLarge", "27", "ＭＳ 明朝 ", 12, "ＭＳ Ｐゴシック"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- display font combos -------------------------------------------------------------------

TEST_F(EditorTest, TypingASizeWritesEachKeystrokeIntoLineOne) {
    Open(SetLines(1));
    TypeInto(Form1->ComboBox3, "1");
    EXPECT_EQ(Bank()[1], "1");
    TypeInto(Form1->ComboBox3, "14");
    EXPECT_EQ(Bank()[1], "14");
    EXPECT_EQ(Form1->Edit2.Text(), "14");  // the header's FontSize field
    for (platform::Control* f : std::initializer_list<platform::Control*>{
             &Form1->Edit2, &Form1->Edit3, &Form1->Edit4, &Form1->Edit5, &Form1->Edit6, &Form1->Edit7})
        EXPECT_EQ(f->font().Size(), 14);
    EXPECT_EQ(Form1->Edit1.font().Size(), 12);
}

TEST_F(EditorTest, ChoosingAFaceOnARecordWritesLineTwoButNotTheFields) {
    Open(SetLines(1));
    Press("N");
    Choose(Form1->ComboBox1, 2);
    EXPECT_EQ(Bank()[2], S("ＭＳ 明朝"));
    EXPECT_EQ(Form1->Edit3.Text(), "0.1");
    EXPECT_EQ(Form1->Edit2.font().Name(), S("ＭＳ 明朝"));
    EXPECT_EQ(Form1->Edit1.font().Name(), S("ＭＳ Ｐゴシック"));

    Press("N");  // back on the header: the Font field follows the combo
    TypeInto(Form1->ComboBox1, "Foo");
    EXPECT_EQ(Form1->Edit3.Text(), "Foo");
    EXPECT_EQ(Bank()[2], "Foo");
}

TEST_F(EditorTest, NonNumericSizeWritesTheTextAndSizeZero) {
    Open(SetLines(1));
    Press("N");
    TypeInto(Form1->ComboBox3, "abc");
    EXPECT_EQ(Bank()[1], "abc");
    EXPECT_EQ(Form1->Edit4.font().Size(), 0);
    EXPECT_EQ(Form1->Edit2.Text(), "0.0");
    EXPECT_TRUE(fake().Errors().empty());
}

// ---- the user's hands on the combos --------------------------------------------------------

// Visiting the font combos without changing them rewrites no header line: a face the combo
// does not list ("Arial") and an empty size stay as the file has them, byte for byte.
TEST_F(EditorTest, FontCombosVisitedButNotChangedRewriteNoHeaderLine) {
    Lines lines = SetLines(1);
    lines[1] = "";
    lines[2] = "Arial";
    const std::string path = Open(lines);
    ASSERT_EQ(Form1->ComboBox1.Text(), S("ＭＳ Ｐゴシック"));
    ASSERT_EQ(Form1->ComboBox3.Text(), "12");
    for (platform::ComboBox* combo : {&Form1->ComboBox1, &Form1->ComboBox3}) {
        ClickInto(*combo);
        ClickInto(Form1->Edit1);
        ClickInto(*combo);
        PressKey(Qt::Key_Return);
        PressKey(Qt::Key_Escape);
        ClickInto(Form1->Edit1);
        Wheel(*combo, 120);
        Wheel(*combo, -120);
    }
    EXPECT_EQ(Form1->ComboBox1.Text(), S("ＭＳ Ｐゴシック"));
    EXPECT_EQ(Form1->ComboBox3.Text(), "12");
    EXPECT_EQ(Form1->Edit2.font().Size(), 12);
    fake().dialogAnswers.push_back(DialogPath(path));
    Click(Form1->BitBtn3);
    EXPECT_EQ(ReadFile(path), Joined(lines));

    // A typed "1" stays "1": nothing completes it to "10", not even on leaving the box.
    TypeInto(Form1->ComboBox3, "1");
    PressKey(Qt::Key_Return);
    ClickInto(Form1->Edit1);
    EXPECT_EQ(Form1->ComboBox3.Text(), "1");
    EXPECT_EQ(Bank()[1], "1");
    EXPECT_EQ(Bank()[2], "Arial");
}

}  // namespace
