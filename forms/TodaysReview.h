#pragma once
// ファイル → 今日の復習(&T): the loaded file's questions due for review today, by the study
// history's schedule, played as a round of their own (as the weakest round is). The menu item
// says how many are due, and is on offer only between rounds with at least one due.
#include <cstdint>
#include <vector>

#include "forms/StudyRecorder.h"
#include "platform/Menu.h"
#include "questions/LineList.h"

namespace forms {

class TodaysReview {
public:
    TodaysReview(platform::MenuItem& item, StudyRecorder& history);

    // Between rounds, counts the questions of `lines` due today (nullptr or no file loaded:
    // none) and offers them, the count in the item's caption ("今日の復習(&T)　12問"); in a
    // round, or with none due, the item is off. The count is made afresh at every call
    // between rounds, which the main window makes after a load and after a round.
    void Offer(const questions::LineList* lines, bool betweenRounds);
    // What the last count between rounds found.
    int32_t DueCount() const { return due_; }

private:
    platform::MenuItem& item_;
    StudyRecorder& history_;
    int32_t due_ = 0;
};

}  // namespace forms
