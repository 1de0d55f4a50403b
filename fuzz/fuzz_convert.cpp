// The seven-line conversion on any list: it deletes exactly the seventh line of every
// complete seven-line record after the header, keeps everything else in order, and when it
// fails the position it leaves is the failed deletion's.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "questions/Errors.h"
#include "questions/LineList.h"
#include "questions/QuestionFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int count = data[0] % 64;  // list length 0..63; line i is its own number
    questions::LineList list;
    for (int i = 0; i < count; ++i) list.Add(std::to_string(i));

    const int n = count >= 7 ? (count - 7) / 7 : 0;
    const int r = count >= 7 ? (count - 7) % 7 : 0;
    std::vector<std::string> expected;
    for (int i = 0; i < count; ++i) {
        const bool seventh = i >= 7 && i < 7 + 7 * n && (i - 7) % 7 == 6;
        if (!seventh) expected.push_back(std::to_string(i));
    }
    const bool completes = n >= 2 && r <= 5;

    int32_t p = 0;
    bool failed = false;
    try {
        questions::ConvertSevenLineRecords(list, p);
    } catch (const questions::EListError& e) {
        failed = true;
        if (e.index() != p || p < list.Count()) abort();
    }
    if (failed == completes) abort();
    if (list.Count() != static_cast<int>(expected.size())) abort();
    for (int i = 0; i < list.Count(); ++i)
        if (list.Get(i) != expected[static_cast<size_t>(i)]) abort();
    return 0;
}
