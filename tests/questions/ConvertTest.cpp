#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "questions/Errors.h"
#include "questions/LineList.h"
#include "questions/QuestionFile.h"
#include "support/Lines.h"

namespace {

using questions::EListError;
using questions::LineList;

struct ConvertCase {
    int count;                 // lines before
    std::set<int> deleted;     // original line numbers that must be gone
    int p;                     // position left in the caller's variable
    std::optional<int> error;  // index of the reported error, if any
};

void PrintTo(const ConvertCase& c, std::ostream* os) { *os << c.count << " lines"; }

std::string name(int i) { return "L" + std::to_string(i); }

class Convert : public testing::TestWithParam<ConvertCase> {};

TEST_P(Convert, DeletesSeventhLines) {
    const ConvertCase& c = GetParam();
    LineList list;
    for (int i = 0; i < c.count; ++i) list.Add(name(i));

    int32_t p = -1;
    std::optional<int> error;
    try {
        questions::ConvertSevenLineRecords(list, p);
    } catch (const EListError& e) {
        error = e.index();
    }
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(p, c.p);

    std::vector<std::string> expected;
    for (int i = 0; i < c.count; ++i)
        if (!c.deleted.count(i)) expected.push_back(name(i));
    EXPECT_EQ(linesOf(list), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Convert,
                         testing::Values(
                             // Header + 2 and + 3 seven-line records.
                             ConvertCase{21, {13, 20}, 19, std::nullopt},
                             ConvertCase{28, {13, 20, 27}, 25, std::nullopt},
                             ConvertCase{35, {13, 20, 27, 34}, 31, std::nullopt},
                             // Two records and five trailing lines: the trailing lines stay at the end.
                             ConvertCase{26, {13, 20}, 19, std::nullopt},
                             // Too short for two records.
                             ConvertCase{8, {}, 13, 13}, ConvertCase{13, {}, 13, 13},
                             ConvertCase{14, {13}, 19, 19}, ConvertCase{20, {13}, 19, 19},
                             // Six lines after the last record, one short of another.
                             ConvertCase{27, {13, 20}, 25, 25}, ConvertCase{34, {13, 20, 27}, 31, 31}),
                         [](const auto& info) { return "Count" + std::to_string(info.param.count); });

}  // namespace
