#include "forms/TodaysReview.h"

#include "questions/Decimal.h"

using platform::sj;

namespace forms {

TodaysReview::TodaysReview(platform::MenuItem& item, StudyRecorder& history)
    : item_(item), history_(history) {
    item_.SetEnabled(false);
}

void TodaysReview::Offer(const questions::LineList* lines, bool betweenRounds) {
    if (!lines || !history_.HasFile()) {
        due_ = 0;
    } else if (betweenRounds) {
        due_ = static_cast<int32_t>(history_.Due(*lines).size());
    }
    // The caption keeps the count while a round runs: the questions due when it began.
    item_.SetCaption(sj("今日の復習(&T)") +
                     (due_ > 0 ? sj("　") + questions::DecimalText(due_) + sj("問") : ""));
    item_.SetEnabled(betweenRounds && due_ > 0);
}

}  // namespace forms
