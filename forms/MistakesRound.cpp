#include "forms/MistakesRound.h"

#include <utility>

using questions::kHeaderLineCount;
using questions::kRecordLineCount;

void MistakesRound::BeginRound() {
    replaying_ = false;
    kind_ = questions::RoundKind::Mistakes;
    size_ = 0;
    lines_.Clear();
    missing_.clear();
    seen_.clear();
    offered_.clear();
}

void MistakesRound::BeginReplay(const questions::LineList& bank) {
    lines_.Clear();
    for (int32_t i = 0; i < kHeaderLineCount; ++i) lines_.Add(i < bank.Count() ? bank.Get(i) : std::string());
    for (const Record& r : offered_)
        for (const std::string& line : r) lines_.Add(line);
    size_ = static_cast<int32_t>(offered_.size());
    replaying_ = true;
    kind_ = questions::RoundKind::Mistakes;
    missing_.clear();
    seen_.clear();
    offered_.clear();
}

void MistakesRound::BeginReplayOf(const questions::LineList& bank, std::vector<Record> records,
                                  questions::RoundKind kind) {
    offered_ = std::move(records);
    BeginReplay(bank);
    kind_ = kind;
}

void MistakesRound::Missed(const questions::LineList& list, int32_t first) {
    if (first < 0 || first > list.Count() - kRecordLineCount) return;
    Record r;
    for (int32_t i = 0; i < kRecordLineCount; ++i) r[i] = list.Get(first + i);
    if (seen_.insert(r).second) missing_.push_back(std::move(r));
}

void MistakesRound::EndRound() {
    offered_ = std::move(missing_);
    missing_.clear();
    seen_.clear();
}

void MistakesRound::Forget() {
    // Nothing missed so far can be found in the new lines, and a round of missed records
    // under way goes on over them: the same as a new round over the file.
    BeginRound();
}
