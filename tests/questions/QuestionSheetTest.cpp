// The question sheet's content: the questions broken as the quiz breaks them, the whole file
// in order, a round's draw exactly as the quiz's round over the same list, the choices as in
// the file or turned as a round turns them, and the limit of a sheet.
#include "questions/QuestionSheet.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "questions/Cp932.h"
#include "support/Lines.h"

namespace {

using questions::LineList;
using questions::QuestionSheet;
using questions::SheetChoices;
using questions::SheetOptions;
using questions::SheetQuestions;
using questions::sj;

// A file of `n` records k = 1..n: hint hk, question qk, correct ck, wrong wka wkb wkc; then
// `extra` lines of a record cut short.
LineList numbered(int n, const std::string& face = "", int extra = 0) {
    LineList list;
    for (const std::string& l : {std::string("Title"), std::string("12"), face, std::string("10"),
                                 std::string("R"), std::string(), std::string()})
        list.Add(l);
    for (int k = 1; k <= n; ++k) {
        const std::string s = std::to_string(k);
        for (const std::string& l : {"h" + s, "q" + s, "c" + s, "w" + s + "a", "w" + s + "b", "w" + s + "c"})
            list.Add(l);
    }
    for (int i = 0; i < extra; ++i) list.Add("cut" + std::to_string(i));
    return list;
}

QuestionSheet make(const LineList& list, SheetOptions o, int32_t perRound, uint32_t seed) {
    questions::Random random;
    random.Seed(seed);
    return questions::MakeQuestionSheet(list, questions::SheetRecords(list), o, perRound, random);
}

// What the quiz's round shows, question by question: the question line and the four button
// captions, drawn over the list exactly as ShowQuestion and NextQuestion do it (the pick
// modulo the records left in the pool, the answered record moved to the end).
std::vector<std::vector<std::string>> playedRound(LineList list, int32_t questionsInRound, uint32_t seed) {
    questions::Random random;
    random.Seed(seed);
    int32_t poolLines = list.Count();
    std::vector<std::vector<std::string>> shown;
    for (int32_t i = 0; i < questionsInRound; ++i) {
        const int32_t pool = questions::RecordCount(poolLines);
        const int32_t pick = pool != 0 ? random.Next() % pool : 0;
        const int32_t line = questions::kFirstRecordLine + pick * questions::kRecordLineCount;
        std::vector<std::string> q = {list.Get(line + questions::kQuestionOffset)};
        for (int k = 0; k < 4; ++k) q.push_back(list.Get(line + questions::kCorrectOffset + (pick + k) % 4));
        shown.push_back(q);
        questions::MoveRecordToEnd(list, line);
        poolLines -= questions::kRecordLineCount;
    }
    return shown;
}

std::vector<std::string> asShown(const questions::SheetQuestion& q) {
    std::string joined;
    for (size_t i = 0; i < q.lines.size(); ++i) joined += (i ? "/" : "") + q.lines[i];
    return {joined, q.choices[0], q.choices[1], q.choices[2], q.choices[3]};
}

TEST(QuestionSheet, QuestionLinesBreakWhereTheQuizBreaksThem) {
    const struct {
        std::string line;
        Lines parts;
    } cases[] = {
        {"", {""}},
        {"one", {"one"}},
        {"a/b", {"a", "b"}},
        {"/", {"", ""}},
        {"a//b/", {"a", "", "b", ""}},
        {sj("東京/大阪"), {sj("東京"), sj("大阪")}},
        // A lead byte takes the "/" after it along: no break there.
        {"x\x81/y/z", {"x\x81/y", "z"}},
        // A lead byte at the very end stays as it is.
        {"a/\x81", {"a", "\x81"}},
    };
    for (const auto& c : cases) EXPECT_EQ(questions::SplitQuestionLine(c.line), c.parts) << c.line;
}

TEST(QuestionSheet, WholeFileInOrderWithTheChoicesAsInTheFile) {
    LineList list = numbered(3, sj("ＭＳ 明朝"), 4);
    list.Put(questions::kFirstRecordLine + 1, "q1/second line");
    SheetOptions o;
    o.withHints = true;
    const QuestionSheet sheet = make(list, o, 10, 1);

    EXPECT_EQ(sheet.title, "Title");
    EXPECT_EQ(sheet.face, sj("ＭＳ 明朝"));
    EXPECT_EQ(sheet.asked, 3) << "the record cut short at the end is not a question";
    ASSERT_EQ(sheet.questions.size(), 3u);
    for (int k = 1; k <= 3; ++k) {
        const auto& q = sheet.questions[static_cast<size_t>(k - 1)];
        const std::string s = std::to_string(k);
        EXPECT_EQ(q.lines, (k == 1 ? Lines{"q1", "second line"} : Lines{"q" + s}));
        EXPECT_EQ(q.hint, "h" + s);
        EXPECT_EQ((Lines{q.choices.begin(), q.choices.end()}),
                  (Lines{"c" + s, "w" + s + "a", "w" + s + "b", "w" + s + "c"}));
        EXPECT_EQ(q.correct, 0);
    }
    EXPECT_EQ(questions::ChoiceLetter(0), sj("ア"));
    EXPECT_EQ(questions::ChoiceLetter(3), sj("エ"));

    o.withHints = false;
    EXPECT_EQ(make(list, o, 10, 1).questions[0].hint, "") << "no hints unless asked for";
}

TEST(QuestionSheet, ARoundsDrawIsTheQuizsRoundOverTheSameList) {
    const LineList list = numbered(23);
    for (const uint32_t seed : {1u, 1700000000u, 0xFFFFFFFFu}) {
        for (const int32_t perRound : {1, 10, 23}) {
            SheetOptions o;
            o.questions = SheetQuestions::Round;
            o.choices = SheetChoices::Turned;
            const QuestionSheet sheet = make(list, o, perRound, seed);
            const auto round = playedRound(list, perRound, seed);
            ASSERT_EQ(sheet.questions.size(), round.size());
            for (size_t i = 0; i < round.size(); ++i) {
                EXPECT_EQ(asShown(sheet.questions[i]), round[i]) << "seed " << seed << ", question " << i + 1;
                const auto& q = sheet.questions[i];
                EXPECT_EQ(q.choices[static_cast<size_t>(q.correct)], "c" + q.lines[0].substr(1));
            }
        }
    }
}

TEST(QuestionSheet, ARoundLongerThanTheFileSetsEveryQuestionOnce) {
    SheetOptions o;
    o.questions = SheetQuestions::Round;
    const QuestionSheet sheet = make(numbered(7), o, 50, 99);
    EXPECT_EQ(sheet.asked, 7);
    std::set<std::string> seen;
    for (const auto& q : sheet.questions) {
        seen.insert(q.lines[0]);
        EXPECT_EQ(q.correct, 0) << "choices stay in the file's order unless turned";
    }
    EXPECT_EQ(seen.size(), 7u);
}

TEST(QuestionSheet, TurnedChoicesOfTheWholeFileKeepTheAnswerAndUseEveryPlace) {
    SheetOptions o;
    o.choices = SheetChoices::Turned;
    const QuestionSheet sheet = make(numbered(40), o, 10, 5);
    std::set<int32_t> places;
    for (size_t i = 0; i < sheet.questions.size(); ++i) {
        const auto& q = sheet.questions[i];
        const std::string s = std::to_string(i + 1);
        EXPECT_EQ(q.lines[0], "q" + s) << "the file's order";
        EXPECT_EQ(q.choices[static_cast<size_t>(q.correct)], "c" + s);
        // A turn of the file's four, not any shuffle.
        const Lines file = {"c" + s, "w" + s + "a", "w" + s + "b", "w" + s + "c"};
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(q.choices[static_cast<size_t>(k)], file[static_cast<size_t>((k - q.correct + 4) % 4)]);
        places.insert(q.correct);
    }
    EXPECT_EQ(places.size(), 4u);
}

TEST(QuestionSheet, ASheetHoldsAtMostTheLimit) {
    const int n = questions::kSheetLimit + 7;
    const QuestionSheet sheet = make(numbered(n), SheetOptions{}, 10, 1);
    EXPECT_EQ(sheet.asked, n);
    ASSERT_EQ(sheet.questions.size(), static_cast<size_t>(questions::kSheetLimit));
    EXPECT_EQ(sheet.questions.back().lines[0], "q" + std::to_string(questions::kSheetLimit));
    EXPECT_EQ(questions::SheetSize(SheetQuestions::Round, n, n), n);
    EXPECT_EQ(questions::SheetSize(SheetQuestions::Round, 3, 10), 3);
    EXPECT_EQ(questions::SheetSize(SheetQuestions::Round, 30, 10), 10);
}

TEST(QuestionSheet, AShortOrStrangeHeaderStillMakesASheet) {
    LineList list;
    list.Add("Only a title");
    const QuestionSheet sheet = make(list, SheetOptions{}, 10, 1);
    EXPECT_EQ(sheet.title, "Only a title");
    EXPECT_EQ(sheet.face, sj("ＭＳ Ｐゴシック")) << "the quiz's own face";
    EXPECT_TRUE(sheet.questions.empty());
    EXPECT_EQ(make(numbered(1, "Arial"), SheetOptions{}, 10, 1).face, sj("ＭＳ Ｐゴシック"));
}

}  // namespace
