// Changing the lines in the question editor: adding, changing, clearing and moving records,
// line breaks in the fields, a last group that lacks lines, and what a paste or an assistive
// tool writes.
#include "test_editor_support.h"

using namespace editor;

namespace {

// ---- add, change, clear, move ----------------------------------------------------------------

struct AddCase {
    const char* name;
    int records;  // -1: shown before any load, on the header of the empty set
    const char* keys;
    // The edit line expected after the add, which is the index of the new group's first line: 7
    // for record 0, 13 for record 1.
    int editLine;
    const char* group;
    const char* total;
    Lines expected;
};
// GoogleTest calls this to describe the parameter in its output, so a failure names the case
// instead of dumping the struct's bytes.
void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }

class EditorAddTest : public EditorTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(EditorAddTest, InsertsTheSixFieldsAfterTheGroupOnShow) {
    const AddCase& c = GetParam();
    if (c.records < 0) Form1->Show();
    else Open(SetLines(c.records));
    Press(c.keys);
    const Lines namesBefore = FieldNames();
    const std::string titleBefore = Form1->Edit1.Text();
    TypeGroup({"a", "b", "c", "d", "e", "f"});
    TypeInto(Form1->Edit1, "not written");

    Click(Form1->BitBtn6);

    EXPECT_EQ(Bank(), c.expected);
    EXPECT_EQ(Form1->GetEditLine(), c.editLine);
    EXPECT_EQ(Form1->Label1.Caption(), c.group);
    EXPECT_EQ(Form1->Label2.Caption(), c.total);
    EXPECT_EQ(Fields(), (Lines{"not written", "", "", "", "", "", ""}));
    EXPECT_EQ(FieldNames(), namesBefore);  // no refresh
}

INSTANTIATE_TEST_SUITE_P(
    Positions, EditorAddTest,
    ::testing::Values(AddCase{"OnHeaderBecomesRecordZero", 1, "", 7, "1", "2",
                              Concat({SetLines(0), kAbcdef, {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5"}})},
                      AddCase{"OnLastRecordAppends", 1, "L", 13, "2", "2", Concat({SetLines(1), kAbcdef})},
                      AddCase{"BeforeAnyLoadBecomesRecordZero", -1, "", 7, "1", "1",
                              Concat({Lines(7, ""), kAbcdef})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, AddAgainGoesBehindTheRecordJustAdded) {
    Open(SetLines(1));
    TypeGroup(kAbcdef);
    Click(Form1->BitBtn6);
    TypeGroup({"g", "h", "i", "j", "k", "l"});
    Click(Form1->BitBtn6);
    EXPECT_EQ(Bank(), Concat({SetLines(0),
                              kAbcdef,
                              {"g", "h", "i", "j", "k", "l"},
                              {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5"}}));
    EXPECT_EQ(Form1->GetEditLine(), 13);
}

TEST_F(EditorTest, ChangeRightAfterAddEmptiesTheAddedRecordAndWritesTheTitle) {
    Open(SetLines(1));
    TypeGroup(kAbcdef);
    Click(Form1->BitBtn6);
    TypeInto(Form1->Edit1, "New title");
    Click(Form1->BitBtn5);
    EXPECT_EQ(Bank(), Concat({{"New title", "h1", "h2", "h3", "", "h5", "h6"},
                              Lines(6, ""),
                              {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5"}}));
    // Change refreshes: the record names now show.
    EXPECT_EQ(FieldNames(), RecordNames());
    EXPECT_EQ(Form1->Label1.Caption(), "1");
}

TEST_F(EditorTest, ChangeWritesTheFieldsIntoTheGroupOnShow) {
    Open(SetLines(2));
    Press("NN");
    TypeGroup({"ヒ", "問", "正", "誤1", "誤2", "誤3"});
    Click(Form1->BitBtn5);
    EXPECT_EQ(Bank(), Concat({SetLines(1), {S("ヒ"), S("問"), S("正"), S("誤1"), S("誤2"), S("誤3")}}));
}

struct BreakCase {
    const char* name;
    const char* typed;
    const char* stored;
};
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class EditorLineBreakTest : public EditorTest, public ::testing::WithParamInterface<BreakCase> {};

// A break typed into the question field must never split the record on the next load.
TEST_P(EditorLineBreakTest, BreaksInTheQuestionFieldAreStoredAsSlashes) {
    const std::string path = Open(SetLines(1));
    Press("N");
    TypeInto(Form1->Edit3, GetParam().typed);
    Click(Form1->BitBtn5);
    EXPECT_EQ(Bank()[8], S(GetParam().stored));
    EXPECT_EQ(Bank().size(), 13u);

    // Added records get the same treatment, and a saved set loads back whole.
    TypeInto(Form1->Edit3, GetParam().typed);
    Click(Form1->BitBtn6);
    EXPECT_EQ(Bank()[14], S(GetParam().stored));
    fake().dialogAnswers.push_back(DialogPath(path));
    Click(Form1->BitBtn3);
    // Reading the file into a separate list checks the bytes on disk rather than the editor's
    // copy. The count must be 7 + 2 * 6 = 19; a raw break in either question would add a line.
    questions::LineList reloaded;
    reloaded.LoadFromFile(Native(path));
    EXPECT_EQ(reloaded.Count(), 19);
}

// Each break becomes one slash, including doubled and trailing ones. A typed slash is stored
// unchanged, so the stored text no longer tells the two apart.
INSTANTIATE_TEST_SUITE_P(Texts, EditorLineBreakTest,
                         ::testing::Values(BreakCase{"OneBreak", "上の行\n下の行", "上の行/下の行"},
                                           BreakCase{"EmptyLineBetween", "a\n\nb", "a//b"},
                                           BreakCase{"TrailingBreak", "a\n", "a/"},
                                           BreakCase{"NoBreak", "a/b", "a/b"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, QuestionWithSlashIsShownAsStored) {
    Lines lines = SetLines(1);
    lines[8] = "A/B";
    Open(lines);
    Press("N");
    EXPECT_EQ(Form1->Edit3.Text(), "A/B");
}

struct ClearCase {
    const char* name;
    int records;  // -1: shown before any load (on the header)
    const char* keys;
    bool headerNames;
};
void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

class EditorClearTest : public EditorTest, public ::testing::WithParamInterface<ClearCase> {};

// Clear empties the six fields on screen and switches to the record names, even on the header. It
// leaves the title field and the list alone, so nothing is lost until Change is clicked.
TEST_P(EditorClearTest, EmptiesTheSixFieldsAndNamesThem) {
    const ClearCase& c = GetParam();
    if (c.records < 0) Form1->Show();
    else Open(SetLines(c.records));
    Press(c.keys);
    TypeInto(Form1->Edit1, "title typed");
    // The lines are copied after the typing, so the comparison below covers the effect of the
    // Clear click alone.
    const Lines bank = Bank();
    Click(Form1->BitBtn9);
    EXPECT_EQ(Fields(), (Lines{"title typed", "", "", "", "", "", ""}));
    EXPECT_EQ(FieldNames(), c.headerNames ? HeaderNames() : RecordNames());
    EXPECT_EQ(Bank(), bank);
}

INSTANTIATE_TEST_SUITE_P(Positions, EditorClearTest,
                         ::testing::Values(ClearCase{"OnHeaderUsesRecordNames", 1, "", false},
                                           ClearCase{"OnRecord", 1, "N", false},
                                           ClearCase{"BeforeAnyLoadAsOnHeader", -1, "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MoveCase {
    const char* name;
    int records;
    const char* keys;
    Lines expected;  // empty: the lines stay as they were
    bool refreshed;  // a typed field is replaced by the line again
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class EditorMoveTest : public EditorTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(EditorMoveTest, MovesTheRecordOnShowToTheEnd) {
    const MoveCase& c = GetParam();
    Open(SetLines(c.records));
    Press(c.keys);
    const Lines before = Bank();
    const int line = Form1->GetEditLine();
    // This text is a marker: it survives in Edit2 only if the click does not refresh the fields
    // from the list.
    TypeInto(Form1->Edit2, "typed");
    Click(Form1->BitBtn10);
    EXPECT_EQ(Bank(), c.expected.empty() ? before : c.expected);
    EXPECT_EQ(Form1->GetEditLine(), line);
    EXPECT_EQ(Form1->Edit2.Text(), c.refreshed ? Bank()[static_cast<size_t>(line)] : "typed");
}

// The header is never moved, but the click still refreshes its fields. Zero records give seven
// lines, too few for a record, and then not even the refresh happens.
INSTANTIATE_TEST_SUITE_P(Positions, EditorMoveTest,
                         ::testing::Values(MoveCase{"FirstOfThreeGoesLast", 3, "N",
                                                    Concat({SetLines(0),
                                                            {"1.0", "1.1", "1.2", "1.3", "1.4", "1.5"},
                                                            {"2.0", "2.1", "2.2", "2.3", "2.4", "2.5"},
                                                            {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5"}}),
                                                    true},
                                           MoveCase{"LastStaysInOrder", 3, "L", {}, true},
                                           MoveCase{"HeaderOnlyRefreshes", 3, "", {}, true},
                                           MoveCase{"FewerThanEightLinesDoesNothing", 0, "", {}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- an incomplete last group --------------------------------------------------------------

TEST_F(EditorTest, ChangePastTheEndWritesTheLinesThatExistThenFails) {
    Lines lines = SetLines(2);
    // Two records give 19 lines; dropping one leaves indexes 0 to 17, so the last group, which
    // starts at 13, lacks its sixth line.
    lines.pop_back();
    Open(lines);
    Press("L");
    // Whatever was reported on the way to the incomplete group is dropped, so that the check below
    // sees only the error from Change.
    fake().messages.clear();
    TypeInto(Form1->Edit1, "T2");
    TypeGroup(kAbcdef);

    Click(Form1->BitBtn5);

    EXPECT_EQ(fake().Errors(), Lines{S("ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (18)")});
    EXPECT_EQ(Bank(), Concat({{"T2", "h1", "h2", "h3", "", "h5", "h6"},
                              {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5"},
                              {"a", "b", "c", "d", "e"}}));
}

// ---- the user's hands on the fields --------------------------------------------------------

// A break pasted into a one-line field is stored as a blank, so the record keeps its six
// lines in the file and every later record stays in place.
TEST_F(EditorTest, ABreakPastedIntoAOneLineFieldKeepsTheRecordWhole) {
    const std::string path = Open(SetLines(2));
    Press("N");
    PasteInto(Form1->Edit4, "x\ny");
    // A carriage return with its line feed counts as one break, and the trailing pair is kept as a
    // blank too, which gives "p q " with a space at the end.
    PasteInto(Form1->Edit7, "p\r\nq\r\n");
    Click(Form1->BitBtn5);
    EXPECT_EQ(Bank()[9], "x y");
    EXPECT_EQ(Bank()[12], "p q ");
    fake().dialogAnswers.push_back(DialogPath(path));
    Click(Form1->BitBtn3);
    questions::LineList reloaded;
    reloaded.LoadFromFile(Native(path));
    ASSERT_EQ(reloaded.Count(), 19);
    EXPECT_EQ(reloaded.Get(13), "1.0");
}

// Text set by an assistive tool is the user's: Change writes it, and in a font combo it is a
// change of the header line at once.
TEST_F(EditorTest, AnAssistiveToolsEditsAreWrittenLikeTypedOnes) {
    Open(SetLines(1));
    Press("N");
    SetTextByAccessibility(Form1->Edit4, "正答");
    SetTextByAccessibility(Form1->Edit3, "上\n下");
    Click(Form1->BitBtn5);
    EXPECT_EQ(Bank()[9], S("正答"));
    EXPECT_EQ(Bank()[8], S("上/下"));

    SetTextByAccessibility(Form1->ComboBox3, "16");
    SetTextByAccessibility(Form1->ComboBox1, "ＭＳ 明朝");
    EXPECT_EQ(Bank()[1], "16");
    EXPECT_EQ(Bank()[2], S("ＭＳ 明朝"));
    EXPECT_EQ(Form1->Edit4.font().Size(), 16);
    EXPECT_EQ(Form1->Edit4.font().Name(), S("ＭＳ 明朝"));
}

}  // namespace
