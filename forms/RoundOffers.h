#pragma once
// Which of the main window's commands are on offer: the round of the last round's misses when
// it missed any; between rounds the weakest when the file has a question missed, today's
// review when questions of it are due, the recent files and the question sheet of a loaded
// file. Asked again wherever a round begins or ends, and after a load.
#include "forms/OpenDocument.h"
#include "forms/QuizRound.h"
#include "forms/StudyRecorder.h"
#include "forms/TodaysReview.h"
#include "platform/Menu.h"

namespace forms {

class RoundOffers {
public:
    struct Items {
        platform::MenuItem& mistakes;
        platform::MenuItem& weakest;
        platform::MenuItem& review;
        platform::MenuItem& recent;
        platform::MenuItem& sheet;
    };
    RoundOffers(Items items, const OpenDocument& document, const QuizRound& round, StudyRecorder& history);

    void OfferMistakes();
    void Offer();

private:
    Items items_;
    const OpenDocument& document_;
    const QuizRound& round_;
    StudyRecorder& history_;
    TodaysReview review_;
};

}  // namespace forms
