#pragma once
// A file's records due for review, found in the store: the one piece of today's review that
// reads the store, so it stands above both (Review.h, HistoryStore.h).
#include <cstdint>
#include <vector>

#include "questions/Review.h"

namespace questions {

class HistoryStore;
class LineList;

// The records of `lines` (a question file's, CP932) whose question the store has due on or
// before `lastDay`, in file order. A question the file holds twice is due in both records.
// HistoryError when the store fails.
std::vector<DueRecord> DueRecords(const LineList& lines, HistoryStore& store, int64_t lastDay);

}  // namespace questions
