// The layout rules both windows read a question file by.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "questions/Cp932.h"
#include "questions/Errors.h"
#include "questions/LineList.h"
#include "questions/QuestionFile.h"
#include "support/Lines.h"

namespace {

using questions::LineList;

struct CountCase {
    int32_t lines;
    int32_t quizRecords;     // (Count - 7) / 6
    int32_t editorRecords;   // (Count - Count mod 6 - 1) / 6
    int32_t lastRecordLine;  // Count - Count mod 6 - 5
};

// Well-formed files agree; a short last group, a short header and an empty list do not.
TEST(QuestionFile, RecordCountsOfQuizAndEditor) {
    const std::vector<CountCase> cases = {
        {7, 0, 0, 1},   {13, 1, 1, 7},  {19, 2, 2, 13}, {25, 3, 3, 19},  // 7 + 6n
        {24, 2, 3, 19}, {26, 3, 3, 19}, {12, 0, 1, 7},                   // short last group
        {0, -1, 0, -5}, {1, -1, 0, -5}, {6, 0, 0, 1},                    // no whole header
    };
    for (const CountCase& c : cases) {
        EXPECT_EQ(questions::RecordCount(c.lines), c.quizRecords) << c.lines;
        EXPECT_EQ(questions::EditorRecordCount(c.lines), c.editorRecords) << c.lines;
        EXPECT_EQ(questions::LastRecordLine(c.lines), c.lastRecordLine) << c.lines;
    }
}

TEST(QuestionFile, HeaderValueRules) {
    for (const char* face : {"ＭＳ Ｐ明朝", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ ゴシック"})
        EXPECT_TRUE(questions::IsKnownFace(questions::sj(face))) << face;
    for (const char* face : {"ＭＳ 明朝 ", "MS Mincho", "", "ＭＳ　明朝"})
        EXPECT_FALSE(questions::IsKnownFace(questions::sj(face))) << face;
    // The faces are compared as the file's bytes: 82 6C 82 72 is "ＭＳ".
    EXPECT_EQ(questions::KnownFaces()[2].substr(0, 4), "\x82\x6C\x82\x72");

    EXPECT_FALSE(questions::IsAppliedFontSize(8));
    EXPECT_TRUE(questions::IsAppliedFontSize(9));
    EXPECT_TRUE(questions::IsAppliedFontSize(26));
    EXPECT_FALSE(questions::IsAppliedFontSize(27));

    EXPECT_FALSE(questions::IsBold("R"));
    for (const char* weight : {"", "r", "R ", " R", "B"}) EXPECT_TRUE(questions::IsBold(weight)) << weight;

    for (int32_t v : {-5, 0, 3}) EXPECT_EQ(questions::TimeLimitFromValue(v), 12) << v;
    EXPECT_EQ(questions::TimeLimitFromValue(4), 4);
    EXPECT_EQ(questions::TimeLimitFromValue(100), 100);
}

LineList Numbered(int n) {
    LineList list;
    for (int i = 0; i < n; ++i) list.Add("L" + std::to_string(i));
    return list;
}

TEST(QuestionFile, MovingARecordToTheEndKeepsItsLineOrder) {
    LineList list = Numbered(19);
    questions::MoveRecordToEnd(list, 7);
    std::vector<std::string> expected;
    for (int i : {0, 1, 2, 3, 4, 5, 6, 13, 14, 15, 16, 17, 18, 7, 8, 9, 10, 11, 12})
        expected.push_back("L" + std::to_string(i));
    EXPECT_EQ(linesOf(list), expected);
}

// A group that runs past the end: each of the six steps takes the line at the position to
// the end, so the four lines there turn round twice. At the end itself the first read fails
// and nothing moves.
TEST(QuestionFile, MovingAShortGroupTurnsTheLinesThatExist) {
    LineList list = Numbered(11);
    questions::MoveRecordToEnd(list, 7);
    EXPECT_EQ(linesOf(list),
              (std::vector<std::string>{"L0", "L1", "L2", "L3", "L4", "L5", "L6", "L9", "L10", "L7", "L8"}));
    try {
        questions::MoveRecordToEnd(list, 11);
        ADD_FAILURE() << "no index error";
    } catch (const questions::EListError& e) {
        EXPECT_EQ(e.index(), 11);
    }
    EXPECT_EQ(list.Count(), 11);
}

TEST(QuestionFile, PaddingMakesAWholeHeaderAndLeavesLongerListsAlone) {
    LineList empty;
    questions::PadToHeader(empty);
    EXPECT_EQ(linesOf(empty), std::vector<std::string>(7, ""));
    LineList three = Numbered(3);
    questions::PadToHeader(three);
    EXPECT_EQ(linesOf(three), (std::vector<std::string>{"L0", "L1", "L2", "", "", "", ""}));
    LineList eight = Numbered(8);
    questions::PadToHeader(eight);
    EXPECT_EQ(eight.Count(), 8);
}

}  // namespace
