// The question editor: record display, navigation, changing the lines, files and fonts, and
// the list it shares with the quiz.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Act.h"
#include "support/WindowSetTest.h"

namespace {

using Lines = std::vector<std::string>;

// A header (title "T", weight line as given) and `records` records whose lines name
// themselves: record k is "k.0" .. "k.5".
Lines SetLines(int records, const std::string& weight = "") {
    Lines lines{"T", "h1", "h2", "h3", weight, "h5", "h6"};
    for (int k = 0; k < records; ++k)
        for (int j = 0; j < 6; ++j) lines.push_back(std::to_string(k) + "." + std::to_string(j));
    return lines;
}

// Ends each line with CR LF, the last one included. The save tests compare the written file with
// this text byte for byte, so the ending here is part of what they check.
std::string Joined(const Lines& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    return text;
}

// Fixture for the editor tests. The helpers read the bank, the fields and the labels separately,
// so a test can tell a change in the stored lines from a change on the display; several commands
// touch just one of the two.
class EditorTest : public WindowSetTest {
protected:
    // Opens a file with these lines through the editor's own Open button, in the editor's
    // window on screen (the user types into its fields afterwards).
    std::string Open(const Lines& lines) {
        // The window is shown before the file is loaded, because showing a hidden editor takes
        // over the quiz's position and file name and would otherwise undo what the load set.
        Form1->Show();
        const std::string path = TempDir() + "/set.kqb";
        WriteFile(path, Joined(lines));
        // The answer has to be queued before the click, since the dialog runs inside it.
        fake().dialogAnswers.push_back(DialogPath(path));
        Click(Form1->BitBtn2);
        return path;
    }

    // Copies the lines out as strings, so a snapshot taken before a command keeps its old contents
    // and can be compared with the bank afterwards.
    static Lines Bank() {
        Lines out;
        const questions::LineList* bank = Form1->GetEditBank();
        for (int i = 0; i < bank->Count(); ++i) out.push_back(bank->Get(i));
        return out;
    }

    static Lines Fields() {
        TForm1& e = *Form1;
        return {e.Edit1.Text(), e.Edit2.Text(), e.Edit3.Text(), e.Edit4.Text(),
                e.Edit5.Text(), e.Edit6.Text(), e.Edit7.Text()};
    }

    // Just the four labels whose text differs between the header and a record, in the order of
    // HeaderNames and RecordNames.
    static Lines FieldNames() {
        TForm1& e = *Form1;
        return {e.Label5.Caption(), e.Label6.Caption(), e.Label7.Caption(), e.Label8.Caption()};
    }

    // Needs at least six entries, as the indexes are not checked. Edit1 is left alone, so a test
    // that cares about the title types it separately. Nothing reaches the bank until a command
    // such as Add or Change is clicked.
    static void TypeGroup(const Lines& six) {
        TForm1& e = *Form1;
        TypeInto(e.Edit2, six[0]);
        TypeInto(e.Edit3, six[1]);
        TypeInto(e.Edit4, six[2]);
        TypeInto(e.Edit5, six[3]);
        TypeInto(e.Edit6, six[4]);
        TypeInto(e.Edit7, six[5]);
    }

    static Lines HeaderNames() { return {"FontSize", "Font", "Time", "BorR"}; }
    static Lines RecordNames() { return {S("ヒント"), S("問 題"), S("正 答"), S("誤答1")}; }
};

// Runs editor commands named by letters: N next, P previous, L last.
void Press(const std::string& keys) {
    // Keys are handled strictly in order, an empty string presses nothing, and other letters are
    // skipped without a failure, so a mistyped key in a case table shows up just as a wrong
    // position.
    for (char k : keys) {
        if (k == 'N') Click(Form1->BitBtn4);
        if (k == 'P') Click(Form1->BitBtn8);
        if (k == 'L') Click(Form1->BitBtn7);
    }
}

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
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failure messages; without it the struct would be dumped as raw bytes. It must stay in the same
// namespace as the struct. The other case types follow the same pattern.
void PrintTo(const WeightCase& c, std::ostream* os) { *os << c.name; }


// A separate class derived from EditorTest is needed because the value-parameterised tests need
// WithParamInterface, while the plain TEST_F tests use the base fixture without a parameter.
class EditorWeightTest : public EditorTest, public ::testing::WithParamInterface<WeightCase> {};

TEST_P(EditorWeightTest, WeightLineSetsBoldOfNumberAndFields) {
    // Start from the other weight, so that the display has to change.
    Open(SetLines(1, GetParam().bold ? "R" : ""));
    // The second load must take effect on a display that already has the opposite weight, so a
    // case cannot pass merely because the design's weight happens to match.
    Open(SetLines(1, GetParam().line4));
    Press("N");  // the weight comes from line 4 on every group
    for (platform::Control* c : std::initializer_list<platform::Control*>{
             &Form1->Label1, &Form1->Edit1, &Form1->Edit2, &Form1->Edit3, &Form1->Edit4,
             &Form1->Edit5, &Form1->Edit6, &Form1->Edit7})
        EXPECT_EQ(c->font().Bold(), GetParam().bold);
    // The total and the field names do not follow the weight line: Label2 stays bold and Label5
    // stays regular in all four cases.
    EXPECT_TRUE(Form1->Label2.font().Bold());
    EXPECT_FALSE(Form1->Label5.font().Bold());
}

// Exactly "R" gives the regular weight. The match is case-sensitive and not trimmed, so "r" and "R
// " count as bold just as an empty line does.
INSTANTIATE_TEST_SUITE_P(Weights, EditorWeightTest,
                         ::testing::Values(WeightCase{"UpperR", "R", false},
                                           WeightCase{"LowerR", "r", true},
                                           WeightCase{"Empty", "", true},
                                           WeightCase{"RWithBlank", "R ", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- navigation ----------------------------------------------------------------------------

struct NavCase {
    const char* name;
    int records;         // -1: no file opened; the editor is shown before any load
    const char* keys;
    // Bank index of the first line of the group on show after the keys: 1 for the header, 7 + 6k
    // for record k.
    int editLine;
    const char* group;   // Label1
};
void PrintTo(const NavCase& c, std::ostream* os) { *os << c.name; }


class EditorNavigationTest : public EditorTest, public ::testing::WithParamInterface<NavCase> {};

TEST_P(EditorNavigationTest, MovesBetweenGroups) {
    const NavCase& c = GetParam();
    if (c.records < 0)
        Form1->Show();
    else
        Open(SetLines(c.records));
    Press(c.keys);
    EXPECT_EQ(Form1->GetEditLine(), c.editLine);
    EXPECT_EQ(Form1->Label1.Caption(), c.group);
    // The fields are compared with the bank itself as well as the position, which catches a move
    // that updates the line number but leaves the old texts on show. Edit2 and Edit7 are the two
    // ends of the group.
    const Lines bank = Bank();
    EXPECT_EQ(Form1->Edit2.Text(), bank[static_cast<size_t>(c.editLine)]);
    EXPECT_EQ(Form1->Edit7.Text(), bank[static_cast<size_t>(c.editLine + 5)]);
    // Wrapping round either end and moving in a set without records must not read outside the
    // list, which would be reported as an index error.
    EXPECT_TRUE(fake().Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Groups, EditorNavigationTest,
    ::testing::Values(NavCase{"NextWalksTheRecords", 3, "NN", 13, "2"},
                      NavCase{"NextReachesTheLastRecord", 3, "NNN", 19, "3"},
                      NavCase{"NextFromLastWrapsToHeader", 3, "LN", 1, "0"},
                      NavCase{"PreviousFromHeaderGoesToLast", 3, "P", 19, "3"},
                      NavCase{"PreviousFromFirstRecordGoesToHeader", 3, "NP", 1, "0"},
                      NavCase{"EmptySetNextStaysOnHeader", 0, "N", 1, "0"},
                      NavCase{"EmptySetPreviousStaysOnHeader", 0, "P", 1, "0"},
                      NavCase{"EmptySetLastIsHeader", 0, "L", 1, "0"},
                      NavCase{"PreviousFromLineZeroGoesToLast", -1, "P", 1, "0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, ShownBeforeAnyLoadShowsLineZeroOfTheEmptySet) {
    Form1->Show();
    EXPECT_EQ(Form1->GetEditLine(), 0);
    EXPECT_EQ(Form1->Label1.Caption(), "0");
    EXPECT_EQ(Form1->Label2.Caption(), "0");
    EXPECT_EQ(FieldNames(), HeaderNames());
}

// ---- add, change, clear, move ----------------------------------------------------------------

struct AddCase {
    const char* name;
    int records;  // -1: shown before any load, at line 0 of the empty set
    const char* keys;
    // The position after the add, which is where the new record starts, not where the editor stood
    // before.
    int editLine;
    const char* group;
    const char* total;
    // The whole bank after the add, so that lines shifted or lost outside the inserted record are
    // noticed too.
    Lines expected;
};
void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }


class EditorAddTest : public EditorTest, public ::testing::WithParamInterface<AddCase> {};

// Add inserts the six fields six lines after the current position, moves the editor there and
// blanks the six fields. It neither writes the title nor refreshes the names.
TEST_P(EditorAddTest, InsertsTheSixFieldsAfterTheGroupOnShow) {
    const AddCase& c = GetParam();
    if (c.records < 0)
        Form1->Show();
    else
        Open(SetLines(c.records));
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

// One letter per line in field order, so an expected bank shows at once where each field landed.
const Lines kAbcdef{"a", "b", "c", "d", "e", "f"};

// Joins the parts in the order given, so an expected bank can be written as header, records and
// inserted lines instead of one long list.
Lines Concat(std::initializer_list<Lines> parts) {
    Lines out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Positions, EditorAddTest,
    ::testing::Values(
        AddCase{"OnHeaderBecomesRecordZero", 1, "", 7, "1", "2",
                Concat({SetLines(0), kAbcdef, {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5"}})},
        AddCase{"OnLastRecordAppends", 1, "L", 13, "2", "2", Concat({SetLines(1), kAbcdef})},
        AddCase{"AtLineZeroInsertsBeforeLineSix", -1, "", 6, "0", "1",
                Concat({Lines(6, ""), kAbcdef, {""}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, AddAgainGoesBehindTheRecordJustAdded) {
    Open(SetLines(1));
    TypeGroup(kAbcdef);
    Click(Form1->BitBtn6);
    TypeGroup({"g", "h", "i", "j", "k", "l"});
    Click(Form1->BitBtn6);
    EXPECT_EQ(Bank(), Concat({SetLines(0), kAbcdef, {"g", "h", "i", "j", "k", "l"},
                              {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5"}}));
    EXPECT_EQ(Form1->GetEditLine(), 13);
}

TEST_F(EditorTest, ChangeRightAfterAddEmptiesTheAddedRecordAndWritesTheTitle) {
    Open(SetLines(1));
    TypeGroup(kAbcdef);
    Click(Form1->BitBtn6);
    TypeInto(Form1->Edit1, "New title");
    Click(Form1->BitBtn5);
    EXPECT_EQ(Bank(), Concat({{"New title", "h1", "h2", "h3", "", "h5", "h6"}, Lines(6, ""),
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

// A text as typed into Edit3 and the single line it has to become in the bank.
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
    // Seven header lines and one record of six: a break stored as an extra line would raise this
    // count.
    EXPECT_EQ(Bank().size(), 13u);

    // Added records get the same treatment, and a saved set loads back whole.
    TypeInto(Form1->Edit3, GetParam().typed);
    Click(Form1->BitBtn6);
    EXPECT_EQ(Bank()[14], S(GetParam().stored));
    fake().dialogAnswers.push_back(DialogPath(path));
    Click(Form1->BitBtn3);
    questions::LineList reloaded;
    reloaded.LoadFromFile(Native(path));
    // Seven header lines and two records make 19. Reading the saved file back also catches a break
    // kept inside a stored line, which the bank's own count would not show.
    EXPECT_EQ(reloaded.Count(), 19);
}

// Each break becomes one slash, with none merged or dropped: "a\n\nb" gives two and a trailing
// break leaves one at the end. A slash that was typed stays, so stored text does not tell the two
// apart.
INSTANTIATE_TEST_SUITE_P(Texts, EditorLineBreakTest,
                         ::testing::Values(BreakCase{"OneBreak", "上の行\n下の行", "上の行/下の行"},
                                           BreakCase{"EmptyLineBetween", "a\n\nb", "a//b"},
                                           BreakCase{"TrailingBreak", "a\n", "a/"},
                                           BreakCase{"NoBreak", "a/b", "a/b"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The replacement goes one way. On display a slash is not turned back into a break.
TEST_F(EditorTest, QuestionWithSlashIsShownAsStored) {
    Lines lines = SetLines(1);
    lines[8] = "A/B";
    Open(lines);
    Press("N");
    EXPECT_EQ(Form1->Edit3.Text(), "A/B");
}

struct ClearCase {
    const char* name;
    int records;  // -1: shown before any load (line 0)
    const char* keys;
    // Whether the labels should read as the header's names after the click, or else as the
    // record's.
    bool headerNames;
};
void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }


class EditorClearTest : public EditorTest, public ::testing::WithParamInterface<ClearCase> {};

// Clear works on the display alone: the six fields are emptied and the labels set, while the typed
// title and the bank stay as they were. The stored group is lost only if Change follows.
TEST_P(EditorClearTest, EmptiesTheSixFieldsAndNamesThem) {
    const ClearCase& c = GetParam();
    if (c.records < 0)
        Form1->Show();
    else
        Open(SetLines(c.records));
    Press(c.keys);
    TypeInto(Form1->Edit1, "title typed");
    const Lines bank = Bank();
    Click(Form1->BitBtn9);
    EXPECT_EQ(Fields(), (Lines{"title typed", "", "", "", "", "", ""}));
    EXPECT_EQ(FieldNames(), c.headerNames ? HeaderNames() : RecordNames());
    EXPECT_EQ(Bank(), bank);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, EditorClearTest,
    ::testing::Values(ClearCase{"OnHeaderUsesRecordNames", 1, "", false},
                      ClearCase{"OnRecord", 1, "N", false},
                      ClearCase{"AtLineZeroUsesHeaderNames", -1, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

struct MoveCase {
    const char* name;
    int records;
    const char* keys;
    Lines expected;     // empty: the lines stay as they were
    // Tells a command that redraws the group without changing the bank from one that does nothing
    // at all.
    bool refreshed;     // a typed field is replaced by the line again
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }


class EditorMoveTest : public EditorTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(EditorMoveTest, MovesTheRecordOnShowToTheEnd) {
    const MoveCase& c = GetParam();
    Open(SetLines(c.records));
    Press(c.keys);
    const Lines before = Bank();
    const int line = Form1->GetEditLine();
    // The typed text is a marker: it survives in Edit2 only if the command does not refresh the
    // display.
    TypeInto(Form1->Edit2, "typed");
    Click(Form1->BitBtn10);
    EXPECT_EQ(Bank(), c.expected.empty() ? before : c.expected);
    EXPECT_EQ(Form1->GetEditLine(), line);
    EXPECT_EQ(Form1->Edit2.Text(), c.refreshed ? Bank()[static_cast<size_t>(line)] : "typed");
}

// An empty expected list stands for an unchanged bank. Moving the last record gives the same order
// again, and the header is not moved, yet both redraw the fields. With no records the bank has
// just seven lines, and the command leaves even the typed text in place.
INSTANTIATE_TEST_SUITE_P(
    Positions, EditorMoveTest,
    ::testing::Values(
        MoveCase{"FirstOfThreeGoesLast", 3, "N",
                 Concat({SetLines(0), {"1.0", "1.1", "1.2", "1.3", "1.4", "1.5"},
                         {"2.0", "2.1", "2.2", "2.3", "2.4", "2.5"},
                         {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5"}}),
                 true},
        MoveCase{"LastStaysInOrder", 3, "L", {}, true},
        MoveCase{"HeaderOnlyRefreshes", 3, "", {}, true},
        MoveCase{"FewerThanEightLinesDoesNothing", 0, "", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- an incomplete last group --------------------------------------------------------------

TEST_F(EditorTest, LastOnAnIncompleteGroupFailsPartWayThroughTheDisplay) {
    // Two records give 7 + 12 = 19 lines. Dropping one leaves indexes 0 to 17, while the last
    // group, starting at 13, needs index 18.
    Lines lines = SetLines(2);
    lines.pop_back();  // 18 lines: the last group lacks its sixth line
    Open(lines);
    Press("L");
    // The position is already set when the display fails, so the editor stands on the incomplete
    // group although the number and names still belong to the header.
    EXPECT_EQ(Form1->GetEditLine(), 13);
    ASSERT_EQ(fake().Errors(), Lines{S("ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (18)")});
    // The fields up to the failing read are filled; the numbers and names stay.
    EXPECT_EQ(Fields(), (Lines{"T", "1.0", "1.1", "1.2", "1.3", "1.4", "h6"}));
    EXPECT_EQ(Form1->Label1.Caption(), "0");
    EXPECT_EQ(FieldNames(), HeaderNames());
}

TEST_F(EditorTest, ChangePastTheEndWritesTheLinesThatExistThenFails) {
    Lines lines = SetLines(2);
    lines.pop_back();
    Open(lines);
    Press("L");
    // Going to the last group has already reported the same error; without clearing it, the check
    // below would find two.
    fake().messages.clear();
    TypeInto(Form1->Edit1, "T2");
    TypeGroup(kAbcdef);

    Click(Form1->BitBtn5);

    EXPECT_EQ(fake().Errors(), Lines{S("ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (18)")});
    EXPECT_EQ(Bank(), Concat({{"T2", "h1", "h2", "h3", "", "h5", "h6"},
                              {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5"},
                              {"a", "b", "c", "d", "e"}}));
}

// ---- files ---------------------------------------------------------------------------------

TEST_F(EditorTest, OpeningAShortFilePadsItToSevenLinesAndShowsTheHeader) {
    // Three lines are fewer than a header needs. The missing four are added as empty lines, so
    // showing the header can read up to index 6 without an error.
    const std::string path = Open({"Title", "x", "y"});
    EXPECT_TRUE(fake().Errors().empty());
    EXPECT_EQ(Bank(), (Lines{"Title", "x", "y", "", "", "", ""}));
    EXPECT_EQ(Form1->GetEditLine(), 1);
    EXPECT_EQ(Fields(), (Lines{"Title", "x", "y", "", "", "", ""}));
    EXPECT_EQ(FieldNames(), HeaderNames());
    EXPECT_EQ(Form1->Caption(), "KipEdit " + path);
    EXPECT_EQ(Form1->GetEditFileName().Native(), path);
}

TEST_F(EditorTest, OpenStartsFromThePreviousChoiceAndSetsTheFilter) {
    const std::string path = Open(SetLines(1));
    // An empty answer stands for a cancelled dialog. The bank must then stay as it was, while the
    // dialog's start values can still be inspected.
    fake().dialogAnswers.push_back(std::nullopt);
    Click(Form1->BitBtn2);
    ASSERT_EQ(fake().dialogs.size(), 2u);
    EXPECT_EQ(fake().dialogs[0].fileName.Native(), "");
    EXPECT_EQ(fake().dialogs[1].fileName.Native(), path);
    EXPECT_FALSE(fake().dialogs[1].save);
    EXPECT_EQ(fake().dialogs[1].defaultExt, "kqb");
    EXPECT_EQ(fake().dialogs[1].filter, S("問題ファイル(*.kqb)|*.kqb|問題ファイル(*.dat)|*dat|CSV (*.csv)|*.csv|すべて|*.*"));
    EXPECT_EQ(Bank(), SetLines(1));
}

// The chosen name is taken over before the load is tried and is kept when that fails. Lines,
// fields and caption still belong to the earlier file, so name and contents differ from then on.
TEST_F(EditorTest, OpeningAMissingFileIsReportedAndChangesOnlyTheFileName) {
    Open(SetLines(1));
    Press("N");
    const Lines fields = Fields();
    const std::string caption = Form1->Caption();
    const std::string missing = TempDir() + "/missing.kqb";
    fake().dialogAnswers.push_back(DialogPath(missing));
    Click(Form1->BitBtn2);
    EXPECT_EQ(fake().Errors(), Lines{S("ﾌｧｲﾙ ") + missing + S(" は開けません.")});
    EXPECT_EQ(Form1->GetEditFileName().Native(), missing);
    EXPECT_EQ(Bank(), SetLines(1));
    EXPECT_EQ(Fields(), fields);
    EXPECT_EQ(Form1->Caption(), caption);
}

struct FontCase {
    const char* name;
    const char* line1;
    const char* line2;
    int size;          // points expected on Edit3 .. Edit7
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
    // The font name is remembered as the file has it, even in the cases where the fields and the
    // combo show the default face instead.
    EXPECT_EQ(Form1->GetEditFontName(), S(c.line2));
    EXPECT_EQ(Bank(), lines);  // the combos' handlers did not run
}

// The accepted sizes run from 9 to 26 inclusive, tested on both edges with 8 and 27 just outside.
// A leading blank in " 9" does no harm, but the face "ＭＳ 明朝 " with a trailing blank is not taken
// as the listed one.
INSTANTIATE_TEST_SUITE_P(
    Headers, EditorOpenFontTest,
    ::testing::Values(FontCase{"SizeAndFace", "14", "ＭＳ 明朝", 14, "ＭＳ 明朝"},
                      FontCase{"NineWithLeadingBlank", " 9", "ＭＳ ゴシック", 9, "ＭＳ ゴシック"},
                      FontCase{"Largest26", "26", "ＭＳ Ｐ明朝", 26, "ＭＳ Ｐ明朝"},
                      FontCase{"EightIsTooSmall", "8", "Arial", 12, "ＭＳ Ｐゴシック"},
                      FontCase{"TwentySevenIsTooLarge", "27", "ＭＳ 明朝 ", 12, "ＭＳ Ｐゴシック"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, SaveWritesTheLinesToTheChosenFile) {
    const std::string opened = Open(SetLines(1));
    Press("N");
    const std::string caption = Form1->Caption();
    const std::string target = TempDir() + "/copy.kqb";
    fake().dialogAnswers.push_back(DialogPath(target));
    Click(Form1->BitBtn3);

    EXPECT_EQ(ReadFile(target), Joined(SetLines(1)));
    ASSERT_EQ(fake().dialogs.size(), 2u);
    EXPECT_TRUE(fake().dialogs[1].save);
    EXPECT_EQ(fake().dialogs[1].fileName.Native(), opened);
    EXPECT_EQ(fake().dialogs[1].defaultExt, "kqb");
    EXPECT_EQ(fake().dialogs[1].filter,
              S("問題ファイル (*.kqb)|*.kqb|問題ファイル (*.dat)|*.dat|CSV (*.csv)|*.csv|すべて|*.*"));
    // Saving makes the target the current file name, from which the next dialog starts, but the
    // caption keeps naming the file that was opened. The cancelled save below must not change the
    // name again.
    EXPECT_EQ(Form1->GetEditFileName().Native(), target);
    EXPECT_EQ(Form1->Caption(), caption);
    EXPECT_EQ(Form1->GetEditLine(), 7);

    fake().dialogAnswers.push_back(std::nullopt);
    Click(Form1->BitBtn3);
    EXPECT_EQ(fake().dialogs[2].fileName.Native(), target);
    EXPECT_EQ(Form1->GetEditFileName().Native(), target);
}

// ---- display font combos -------------------------------------------------------------------

TEST_F(EditorTest, TypingASizeWritesEachKeystrokeIntoLineOne) {
    Open(SetLines(1));
    TypeInto(Form1->ComboBox3, "1");
    EXPECT_EQ(Bank()[1], "1");
    TypeInto(Form1->ComboBox3, "14");
    EXPECT_EQ(Bank()[1], "14");
    EXPECT_EQ(Form1->Edit2.Text(), "14");  // the header's FontSize field
    // Edit2 is included here, whereas opening a file leaves its font alone. The title field Edit1
    // keeps its size in both cases.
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

// Text that is not a number is still stored as typed and raises no error; the fields take size 0.
// On a record, Edit2 must keep the record's first line.
TEST_F(EditorTest, NonNumericSizeWritesTheTextAndSizeZero) {
    Open(SetLines(1));
    Press("N");
    TypeInto(Form1->ComboBox3, "abc");
    EXPECT_EQ(Bank()[1], "abc");
    EXPECT_EQ(Form1->Edit4.font().Size(), 0);
    EXPECT_EQ(Form1->Edit2.Text(), "0.0");
    EXPECT_TRUE(fake().Errors().empty());
}

// ---- the user's hands on the fields ---------------------------------------------------------

// Visiting the font combos without changing them rewrites no header line: a face the combo
// does not list ("Arial") and an empty size stay as the file has them, byte for byte.
TEST_F(EditorTest, FontCombosVisitedButNotChangedRewriteNoHeaderLine) {
    // Both header lines are values the combos do not show, so the boxes display the defaults. Any
    // handler that ran without a real change would write "12" or the default face over them and be
    // caught.
    Lines lines = SetLines(1);
    lines[1] = "";
    lines[2] = "Arial";
    const std::string path = Open(lines);
    ASSERT_EQ(Form1->ComboBox1.Text(), S("ＭＳ Ｐゴシック"));
    ASSERT_EQ(Form1->ComboBox3.Text(), "12");
    // Covers the ways a combo may report a change that was not one: getting and losing the focus,
    // Return, Escape, and a wheel turn in each direction.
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

// A break pasted into a one-line field is stored as a blank, so the record keeps its six
// lines in the file and every later record stays in place.
TEST_F(EditorTest, ABreakPastedIntoAOneLineFieldKeepsTheRecordWhole) {
    const std::string path = Open(SetLines(2));
    Press("N");
    PasteInto(Form1->Edit4, "x\ny");
    PasteInto(Form1->Edit7, "p\r\nq\r\n");
    Click(Form1->BitBtn5);
    EXPECT_EQ(Bank()[9], "x y");
    EXPECT_EQ(Bank()[12], "p q ");
    fake().dialogAnswers.push_back(DialogPath(path));
    Click(Form1->BitBtn3);
    questions::LineList reloaded;
    reloaded.LoadFromFile(Native(path));
    ASSERT_EQ(reloaded.Count(), 19);
    // The second record starts at 13 only if the first still takes exactly six lines in the file.
    EXPECT_EQ(reloaded.Get(13), "1.0");
}

// Text set by an assistive tool is the user's: Change writes it, and in a font combo it is a
// change of the header line at once.
TEST_F(EditorTest, AnAssistiveToolsEditsAreWrittenLikeTypedOnes) {
    Open(SetLines(1));
    Press("N");
    SetTextByAccessibility(Form1->Edit4, "正答");
    // Edit3 keeps its own rule on this path as well: the break becomes a slash, not the blank used
    // in the one-line fields.
    SetTextByAccessibility(Form1->Edit3, "上\n下");
    Click(Form1->BitBtn5);
    EXPECT_EQ(Bank()[9], S("正答"));
    EXPECT_EQ(Bank()[8], S("上/下"));

    // No Change click follows: the combos write their header lines as soon as the text is set, and
    // the fields' font follows.
    SetTextByAccessibility(Form1->ComboBox3, "16");
    SetTextByAccessibility(Form1->ComboBox1, "ＭＳ 明朝");
    EXPECT_EQ(Bank()[1], "16");
    EXPECT_EQ(Bank()[2], S("ＭＳ 明朝"));
    EXPECT_EQ(Form1->Edit4.font().Size(), 16);
    EXPECT_EQ(Form1->Edit4.font().Name(), S("ＭＳ 明朝"));
}

// ---- the list shared with the quiz ---------------------------------------------------------

TEST_F(EditorTest, ShownBeforeAnyLoadEditsTheQuizsOwnList) {
    ASSERT_NE(kiptestmain->GetBank(), nullptr);
    Form1->Show();
    // Both forms hold the same list object, not equal copies, so an edit made here is in the
    // quiz's list at once, without any saving or handing over.
    EXPECT_EQ(Form1->GetEditBank(), kiptestmain->GetBank());
    TypeGroup(kAbcdef);
    Click(Form1->BitBtn6);
    EXPECT_EQ(kiptestmain->GetBank()->Count(), 13);
    EXPECT_EQ(kiptestmain->GetBank()->Get(6), "a");
}

TEST_F(EditorTest, EachShowingTakesOverTheQuizsPositionAndFileName) {
    const std::string quizFile = TempDir() + "/quiz.kqb";
    WriteFile(quizFile, Joined(SetLines(2)));
    fake().dialogAnswers.push_back(DialogPath(quizFile));
    kiptestmain->BitBtn1Click();

    Form1->Show();
    EXPECT_EQ(Form1->GetEditLine(), 7);
    EXPECT_EQ(Form1->GetEditFileName().Native(), quizFile);
    EXPECT_EQ(Form1->Edit2.Text(), "0.0");

    // A file opened in the editor replaces the quiz's lines too.
    const std::string editorFile = Open(SetLines(3));
    EXPECT_EQ(kiptestmain->GetBank()->Count(), 25);
    Press("L");
    Form1->Show();  // already visible: keeps its place
    EXPECT_EQ(Form1->GetEditLine(), 19);
    EXPECT_EQ(Form1->GetEditFileName().Native(), editorFile);

    Click(Form1->BitBtn1);  // the close kind hides the editor
    EXPECT_FALSE(Form1->Visible());
    Form1->Show();
    // Position and file name come from the quiz again, but the lines are still those of the file
    // opened in the editor, since the list is shared. The total of 3 shows this: the quiz's own
    // file had two records.
    EXPECT_EQ(Form1->GetEditLine(), 7);
    EXPECT_EQ(Form1->GetEditFileName().Native(), quizFile);
    EXPECT_EQ(Form1->Edit2.Text(), "0.0");
    EXPECT_EQ(Form1->Label2.Caption(), "3");
    EXPECT_EQ(kiptestmain->GetBank(), Form1->GetEditBank());
}

}  // namespace

// The quiz may make its list afresh (its creation handler run again) while the editor is on
// show. The editor goes on with the list it took over, and takes over the quiz's new one at
// its next showing.
TEST_F(EditorTest, KeepsTheListItTookOverWhenTheQuizMakesANewOne) {
    const std::string quizFile = TempDir() + "/quiz.kqb";
    WriteFile(quizFile, Joined(SetLines(2)));
    fake().dialogAnswers.push_back(DialogPath(quizFile));
    Click(kiptestmain->BitBtn1);
    Click(kiptestmain->N3);
    ASSERT_TRUE(Form1->Visible());
    ASSERT_EQ(Form1->GetEditLine(), 7);

    // From here the two forms hold different lists. The old one must stay alive for as long as the
    // editor uses it, as the next steps still read from it.
    kiptestmain->FormCreate();
    EXPECT_NE(Form1->GetEditBank(), kiptestmain->GetBank());

    Click(Form1->BitBtn4);  // next
    EXPECT_EQ(Form1->GetEditLine(), 13);
    EXPECT_EQ(Fields(), (Lines{"T", "1.0", "1.1", "1.2", "1.3", "1.4", "1.5"}));
    EXPECT_EQ(Form1->Label1.Caption(), "2");
    // Still the two records of the old list; the quiz's new list has none.
    EXPECT_EQ(Form1->Label2.Caption(), "2");
    EXPECT_TRUE(fake().messages.empty());

    Click(Form1->BitBtn1);  // hidden; the next showing takes over the quiz's new list
    Click(kiptestmain->N3);
    EXPECT_EQ(Form1->GetEditBank(), kiptestmain->GetBank());
    EXPECT_EQ(Form1->GetEditLine(), 0);
    EXPECT_EQ(Fields(), Lines(7, ""));
    EXPECT_EQ(Form1->Label2.Caption(), "0");
}
