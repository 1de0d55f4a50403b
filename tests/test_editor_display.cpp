// The question editor's display: what it shows after creation and on each group (the
// lines, the names and numbers, the weight line's bold), moving between the groups, and a
// last group that lacks lines.
#include "test_editor_support.h"

using namespace editor;

namespace {

// ---- creation and display ------------------------------------------------------------------

TEST_F(EditorTest, AfterCreationShowsStarsAndTheFieldFontInTheCombos) {
    EXPECT_EQ(Form1->Label1.Caption(), "***");
    EXPECT_EQ(Form1->Label2.Caption(), "***");
    EXPECT_EQ(Form1->ComboBox1.Text(), S("ＭＳ Ｐゴシック"));
    EXPECT_EQ(Form1->ComboBox3.Text(), "12");
    // Setting the combos' texts wrote nothing into the header.
    EXPECT_EQ(Bank(), Lines(7, ""));
    EXPECT_EQ(Form1->GetEditLine(), 1);
}

TEST_F(EditorTest, HeaderAndRecordsShowTheirNamesAndGroupNumbers) {
    Open(SetLines(3));
    EXPECT_EQ(Fields(), (Lines{"T", "h1", "h2", "h3", "", "h5", "h6"}));
    EXPECT_EQ(FieldNames(), HeaderNames());
    EXPECT_EQ(Form1->Label9.Caption(), S("誤答２"));
    EXPECT_EQ(Form1->Label1.Caption(), "0");
    EXPECT_EQ(Form1->Label2.Caption(), "3");

    Press("NN");
    EXPECT_EQ(Fields(), (Lines{"T", "1.0", "1.1", "1.2", "1.3", "1.4", "1.5"}));
    EXPECT_EQ(FieldNames(), RecordNames());
    EXPECT_EQ(Form1->Label1.Caption(), "2");
    EXPECT_EQ(Form1->Label2.Caption(), "3");
}

struct WeightCase {
    const char* name;
    const char* line4;
    bool bold;
};
void PrintTo(const WeightCase& c, std::ostream* os) { *os << c.name; }

class EditorWeightTest : public EditorTest, public ::testing::WithParamInterface<WeightCase> {};

TEST_P(EditorWeightTest, WeightLineSetsBoldOfNumberAndFields) {
    // Start from the other weight, so that the display has to change.
    Open(SetLines(1, GetParam().bold ? "R" : ""));
    Open(SetLines(1, GetParam().line4));
    Press("N");  // the weight comes from line 4 on every group
    for (platform::Control* c : std::initializer_list<platform::Control*>{
             &Form1->Label1, &Form1->Edit1, &Form1->Edit2, &Form1->Edit3, &Form1->Edit4, &Form1->Edit5,
             &Form1->Edit6, &Form1->Edit7})
        EXPECT_EQ(c->font().Bold(), GetParam().bold);
    EXPECT_TRUE(Form1->Label2.font().Bold());
    EXPECT_FALSE(Form1->Label5.font().Bold());
}

INSTANTIATE_TEST_SUITE_P(Weights, EditorWeightTest,
                         ::testing::Values(WeightCase{"UpperR", "R", false}, WeightCase{"LowerR", "r", true},
                                           WeightCase{"Empty", "", true},
                                           WeightCase{"RWithBlank", "R ", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- navigation ----------------------------------------------------------------------------

struct NavCase {
    const char* name;
    int records;  // -1: no file opened; the editor is shown before any load
    const char* keys;
    int editLine;
    const char* group;  // Label1
};
void PrintTo(const NavCase& c, std::ostream* os) { *os << c.name; }

class EditorNavigationTest : public EditorTest, public ::testing::WithParamInterface<NavCase> {};

TEST_P(EditorNavigationTest, MovesBetweenGroups) {
    const NavCase& c = GetParam();
    if (c.records < 0) Form1->Show();
    else Open(SetLines(c.records));
    Press(c.keys);
    EXPECT_EQ(Form1->GetEditLine(), c.editLine);
    EXPECT_EQ(Form1->Label1.Caption(), c.group);
    const Lines bank = Bank();
    EXPECT_EQ(Form1->Edit2.Text(), bank[static_cast<size_t>(c.editLine)]);
    EXPECT_EQ(Form1->Edit7.Text(), bank[static_cast<size_t>(c.editLine + 5)]);
    EXPECT_TRUE(fake().Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Groups, EditorNavigationTest,
                         ::testing::Values(NavCase{"NextWalksTheRecords", 3, "NN", 13, "2"},
                                           NavCase{"NextReachesTheLastRecord", 3, "NNN", 19, "3"},
                                           NavCase{"NextFromLastWrapsToHeader", 3, "LN", 1, "0"},
                                           NavCase{"PreviousFromHeaderGoesToLast", 3, "P", 19, "3"},
                                           NavCase{"PreviousFromFirstRecordGoesToHeader", 3, "NP", 1, "0"},
                                           NavCase{"EmptySetNextStaysOnHeader", 0, "N", 1, "0"},
                                           NavCase{"EmptySetPreviousStaysOnHeader", 0, "P", 1, "0"},
                                           NavCase{"EmptySetLastIsHeader", 0, "L", 1, "0"},
                                           NavCase{"PreviousBeforeAnyLoadStaysOnHeader", -1, "P", 1, "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, ShownBeforeAnyLoadShowsTheHeaderOfTheEmptySet) {
    Form1->Show();
    EXPECT_EQ(Form1->GetEditLine(), 1);
    EXPECT_EQ(Form1->Label1.Caption(), "0");
    EXPECT_EQ(Form1->Label2.Caption(), "0");
    EXPECT_EQ(FieldNames(), HeaderNames());
}

// ---- an incomplete last group --------------------------------------------------------------

TEST_F(EditorTest, LastOnAnIncompleteGroupFailsPartWayThroughTheDisplay) {
    Lines lines = SetLines(2);
    lines.pop_back();  // 18 lines: the last group lacks its sixth line
    Open(lines);
    Press("L");
    EXPECT_EQ(Form1->GetEditLine(), 13);
    ASSERT_EQ(fake().Errors(), Lines{S("ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (18)")});
    // The fields up to the failing read are filled; the numbers and names stay.
    EXPECT_EQ(Fields(), (Lines{"T", "1.0", "1.1", "1.2", "1.3", "1.4", "h6"}));
    EXPECT_EQ(Form1->Label1.Caption(), "0");
    EXPECT_EQ(FieldNames(), HeaderNames());
}

}  // namespace
