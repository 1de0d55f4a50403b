/*
 * Checks the list in memory: how text is split into lines and joined again, how lines are edited,
 * and what an index out of range does. The splitting and index tests are driven by tables whose
 * rows hold the input, the expected result and a name that becomes part of the test's name. Each
 * test builds its own list, so the tests can run in any order.
 */
#include "questions/LineList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "questions/Errors.h"
#include "support/Lines.h"

namespace {

using questions::EListError;
using questions::LineList;

// ---- Splitting text into lines -----------------------------------------------------------

struct SplitCase {
    // Must be unique within the table and made of letters, digits or underscores, as it goes into
    // the test name.
    const char* name;
    std::string bytes;
    Lines lines;
};

// Makes gtest print the case's name instead of its raw bytes. It is found through the namespace of
// SplitCase, so it has to stay beside that type.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class Split : public testing::TestWithParam<SplitCase> {};

TEST_P(Split, GivesLines) {
    // Starts with lines in it, so SetText must replace them and not append.
    LineList list = listOf({"previous", "content"});
    list.SetText(GetParam().bytes);
    EXPECT_EQ(linesOf(list), GetParam().lines);
}

using namespace std::string_literals;  // for texts holding NUL bytes

// CR LF is one break, and a CR or LF alone is one too. So "a\n\rb" has two breaks and an empty
// line between them, while a break at the very end adds no line. A NUL ends the text: after
// "AB\r\n" it leaves just "AB", with no empty line added. A lead byte does not swallow the break
// after it, so "\x81\n" still ends a line.
INSTANTIATE_TEST_SUITE_P(
    Cases, Split,
    testing::Values(SplitCase{"CrLf", "a\r\nb\r\n", {"a", "b"}}, SplitCase{"LfOnly", "a\nb\n", {"a", "b"}},
                    SplitCase{"CrOnly", "a\rb\r", {"a", "b"}},
                    SplitCase{"MixedEnds", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
                    SplitCase{"LfCrLeavesEmptyLine", "a\n\rb", {"a", "", "b"}},
                    SplitCase{"CrCrLfLeavesEmptyLine", "a\r\r\nb", {"a", "", "b"}},
                    SplitCase{"EmptyLines", "\r\n\r\na\r\n\r\n", {"", "", "a", ""}},
                    SplitCase{"LoneTerminator", "\n", {""}},
                    SplitCase{"NoTerminatorAtEnd", "a\r\nlast", {"a", "last"}}, SplitCase{"Empty", "", {}},
                    SplitCase{"NulInMiddle", "AB\0CD\r\nEF"s, {"AB"}},
                    SplitCase{"NulAfterLineEnd", "AB\r\n\0CD\r\n"s, {"AB"}},
                    SplitCase{"NulAtStart", "\0AB\r\n"s, {}},
                    SplitCase{"NulBetweenCrAndLf", "AB\r\0\nCD"s, {"AB"}},
                    // Bytes are kept as read: blanks, invalid Shift-JIS, a lead byte right before a break.
                    SplitCase{"BlanksKept", " a \t\r\n\t", {" a \t", "\t"}},
                    SplitCase{"InvalidBytesKept", "\xFF\x80\xA0\xFD\r\n\x82", {"\xFF\x80\xA0\xFD", "\x82"}},
                    SplitCase{"LeadByteBeforeBreak", "\x81\n\x81\r\nx", {"\x81", "\x81", "x"}},
                    SplitCase{"ShiftJisKept", "\x96\xE2\x91\xE8/\x5C\r\n", {"\x96\xE2\x91\xE8/\x5C"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineListText, EveryLineEndsInCrLf) {
    EXPECT_EQ(listOf({"a", "", "\xFF"}).Text(), "a\r\n\r\n\xFF\r\n");
    EXPECT_EQ(LineList().Text(), "");
    LineList list;
    // Mixed breaks come out as CR LF, and "z" gains one although the text had none after it.
    list.SetText("x\ny\rz");
    EXPECT_EQ(list.Text(), "x\r\ny\r\nz\r\n");
}

// ---- Line operations ---------------------------------------------------------------------

TEST(LineListOps, EditInPlace) {
    LineList list = listOf({"a", "b", "c"});
    list.Insert(0, "first");
    // Count() is a valid place to insert and appends. The next insert at 2 puts "mid" before "b",
    // which moves up by one.
    list.Insert(list.Count(), "last");
    list.Insert(2, "mid");
    EXPECT_EQ(linesOf(list), (Lines{"first", "a", "mid", "b", "c", "last"}));
    list.Delete(2);
    list.Put(1, "A");
    list.Add("a");  // duplicates allowed
    EXPECT_EQ(linesOf(list), (Lines{"first", "A", "b", "c", "last", "a"}));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

struct IndexCase {
    const char* name;
    // Holds the failing call, so one test body serves Get, Put, Delete and Insert.
    std::function<void(LineList&)> op;
    int index;
};

void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.name; }

class IndexError : public testing::TestWithParam<IndexCase> {};

TEST_P(IndexError, ThrowsAndLeavesListAlone) {
    LineList list = listOf({"a", "b", "c"});
    try {
        GetParam().op(list);
        FAIL() << "no error";
    } catch (const EListError& e) {
        EXPECT_EQ(e.index(), GetParam().index);
        // "ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (%d)"
        EXPECT_EQ(std::string(e.what()),
                  "\xD8\xBD\xC4\x82\xCC\xB2\xDD\xC3\xDE\xAF\xB8\xBD\x82\xAA\x94\xCD\x88\xCD\x82\xF0"
                  "\x92\xB4\x82\xA6\x82\xC4\x82\xA2\x82\xDC\x82\xB7 (" +
                      std::to_string(GetParam().index) + ")");
    }
    // Checked after the exception, so a call that changed the list before it threw would fail
    // here.
    EXPECT_EQ(linesOf(list), (Lines{"a", "b", "c"}));
}

// With three lines, Get, Put and Delete take 0 to 2, so 3 is the first bad index. Insert also
// takes 3, the end, so its first bad index is 4. The largest int catches a range check that adds
// to the index and overflows.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, IndexError,
    testing::Values(IndexCase{"GetBelow", [](LineList& l) { l.Get(-1); }, -1},
                    IndexCase{"GetAtCount", [](LineList& l) { l.Get(3); }, 3},
                    IndexCase{"PutBelow", [](LineList& l) { l.Put(-1, "x"); }, -1},
                    IndexCase{"PutAtCount", [](LineList& l) { l.Put(3, "x"); }, 3},
                    IndexCase{"DeleteBelow", [](LineList& l) { l.Delete(-1); }, -1},
                    IndexCase{"DeleteAtCount", [](LineList& l) { l.Delete(3); }, 3},
                    IndexCase{"InsertBelow", [](LineList& l) { l.Insert(-1, "x"); }, -1},
                    IndexCase{"InsertPastCount", [](LineList& l) { l.Insert(4, "x"); }, 4},
                    IndexCase{"FarOut", [](LineList& l) { l.Get(2147483647); }, 2147483647}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineListOps, EmptyListHasNoLineZero) {
    LineList list;
    // In an empty list 0 is out of range for Get and Delete but is the one valid place for Insert.
    EXPECT_THROW(list.Get(0), EListError);
    EXPECT_THROW(list.Delete(0), EListError);
    list.Insert(0, "only");
    EXPECT_EQ(linesOf(list), Lines{"only"});
}

}  // namespace
