#include "forms/RoundOffers.h"

namespace forms {

RoundOffers::RoundOffers(Items items, const OpenDocument& document, const QuizRound& round,
                         StudyRecorder& history)
    : items_(items), document_(document), round_(round), history_(history), review_(items.review, history) {}

void RoundOffers::OfferMistakes() { items_.mistakes.SetEnabled(round_.Mistakes.CanReplay()); }

void RoundOffers::Offer() {
    const bool betweenRounds = round_.BetweenRounds();
    items_.weakest.SetEnabled(history_.HasFile() && betweenRounds && history_.KnownMisses());
    review_.Offer(document_.Lines(), betweenRounds);
    // Another file is loaded from the list only between rounds.
    items_.recent.SetEnabled(!round_.Runs());
    // A sheet is made from a loaded file, between rounds.
    items_.sheet.SetEnabled(!document_.File().empty() && !round_.Runs());
}

}  // namespace forms
