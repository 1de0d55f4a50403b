#pragma once
// The records a round missed, and a round of just those.
//
// A missed record is remembered by its six lines as they stood when it was judged: records
// move to the end of the file as a round goes on, and the editor may change the file
// between rounds, so a position would soon point at another record. A record missed twice
// in one round (a round longer than its pool) is offered once.
//
// A round of the missed records is played over a list of its own: the file's header and
// those records. The quiz draws from it and moves its finished records to its end exactly
// as over the file, so the round plays like any other while the file itself (its lines,
// their order, what the editor shows) stays untouched.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "questions/LineList.h"
#include "questions/QuestionFile.h"
#include "questions/StudyHistory.h"

class MistakesRound {
public:
    using Record = std::array<std::string, questions::kRecordLineCount>;

    // A round over the whole file begins.
    void BeginRound();
    // A round of the records on offer begins: the round's list is made from `bank`'s header
    // (empty lines where it is short) and those records, in the order they were missed.
    void BeginReplay(const questions::LineList& bank);
    // A round of `records` (the weakest, or today's review, from the study history), made and
    // played exactly as a round of the records on offer, and recorded as a round of `kind`.
    void BeginReplayOf(const questions::LineList& bank, std::vector<Record> records,
                       questions::RoundKind kind = questions::RoundKind::Weakest);
    // The record starting at line `first` of `list` was answered wrong or timed out. A
    // record cut short (by the editor) is not remembered: it could not be set again.
    void Missed(const questions::LineList& list, int32_t first);
    // The round has ended: its missed records are the ones on offer.
    void EndRound();
    // The file was loaded or converted: the records missed belong to other lines.
    void Forget();

    // Whether the round that ended last missed anything, and no round has begun since.
    bool CanReplay() const { return !offered_.empty(); }
    // Whether the round begun last is a round of missed records (after a load or conversion
    // any round goes on over the file).
    bool Replaying() const { return replaying_; }
    // The kind of the round begun last, as the study history records it: Normal over the
    // file, Mistakes for the last round's misses, or what BeginReplayOf was given.
    questions::RoundKind Kind() const { return replaying_ ? kind_ : questions::RoundKind::Normal; }
    // The list that round plays over, and how many records it set.
    questions::LineList& Lines() { return lines_; }
    const questions::LineList& Lines() const { return lines_; }
    int32_t Size() const { return size_; }

private:
    std::vector<Record> missing_;  // in the round under way, in the order missed
    std::set<Record> seen_;        // the same records, to find one missed again
    std::vector<Record> offered_;  // missed in the round that ended last
    questions::LineList lines_;
    int32_t size_ = 0;
    bool replaying_ = false;
    questions::RoundKind kind_ = questions::RoundKind::Mistakes;
};
