#include "questions/DueRecords.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "questions/Cp932.h"
#include "questions/HistoryStore.h"
#include "questions/LineList.h"
#include "questions/QuestionFile.h"

namespace questions {

namespace {
uint64_t keyHash(std::string_view question, std::string_view correct) {
    const uint64_t q = std::hash<std::string_view>()(question);
    const uint64_t c = std::hash<std::string_view>()(correct);
    return q ^ (c + 0x9E3779B97F4A7C15ULL + (q << 6) + (q >> 2));
}

// A due question in the file's own bytes, found again by its hash.
struct Wanted {
    uint64_t hash;
    std::string question, correct;  // CP932
    Schedule schedule;
};
}  // namespace

std::vector<DueRecord> DueRecords(const LineList& lines, HistoryStore& store, int64_t lastDay) {
    // The due questions are fewer than the file's records, or at most as many: they are
    // turned into the file's bytes, rather than every record into UTF-8, and put in a table
    // of their hashes (open addressing, twice as many slots as questions) so that each
    // record costs one look, most often at one slot.
    std::vector<Wanted> wanted;
    store.ForEachDue(lastDay, [&](std::string_view question, std::string_view correct, const Schedule& s) {
        size_t unmapped = 0;
        Wanted w{0, utf8ToCp932(question, unmapped), utf8ToCp932(correct, unmapped), s};
        // A text the file's code cannot hold is in no record of a file.
        if (unmapped > 0) return;
        w.hash = keyHash(w.question, w.correct);
        wanted.push_back(std::move(w));
    });
    std::vector<DueRecord> due;
    if (wanted.empty()) return due;
    size_t slots = 16;
    while (slots < wanted.size() * 2) slots *= 2;
    const size_t mask = slots - 1;
    constexpr uint32_t kEmpty = UINT32_MAX;
    std::vector<uint32_t> table(slots, kEmpty);
    for (uint32_t i = 0; i < wanted.size(); ++i) {
        size_t at = wanted[i].hash & mask;
        while (table[at] != kEmpty) at = (at + 1) & mask;
        table[at] = i;
    }
    int32_t order = 0;
    for (int32_t i = kFirstRecordLine; i + kRecordLineCount <= lines.Count();
         i += kRecordLineCount, ++order) {
        const std::string question = lines.Get(i + kQuestionOffset);
        const std::string correct = lines.Get(i + kCorrectOffset);
        const uint64_t h = keyHash(question, correct);
        for (size_t at = h & mask; table[at] != kEmpty; at = (at + 1) & mask) {
            const Wanted& w = wanted[table[at]];
            if (w.hash == h && w.question == question && w.correct == correct) {
                due.push_back({order, w.schedule});
                break;
            }
        }
    }
    return due;
}

}  // namespace questions
