#pragma once
// The study history's shape, fixed and versioned by PRAGMA user_version (README, help), and
// the upgrade from the version before.
//
//   version 1  rounds(id, started_at, file, title, kind, questions, correct)
//              answers(id, round, answered_at, file, question, correct, chosen, verdict, seconds)
//              question_stats(question, correct, answers, correct_answers, last_answered,
//                             last_missed)
//   version 2  the same, and rounds(.., reviews, predicted_recall, recalled),
//              answers(.., time_limit), question_stats(.., stability, difficulty, last_day, due)
//
// question_stats and the rounds' figures are derived from answers (HistorySchedule).
#include "questions/HistorySchedule.h"

struct sqlite3;

namespace questions::schema {

inline constexpr int kVersion = 2;

// Makes the current version's tables in a new, empty database, in one transaction.
void Create(sqlite3* db);

// Upgrades a version-1 database to the current version in one transaction: the new columns
// added, then every question's state and every round's reviews folded from the answers in
// the order they were judged. A kill, a full disk or any other failure half way leaves
// version 1 as it was. A version-2 database set back to version 1 (PRAGMA user_version = 1,
// the way README gives to rebuild the derived figures) is folded again the same way. Waits a
// while for another copy of the program (which may be
// upgrading it itself: then there is nothing left to do). HistoryError on failure.
void Upgrade(sqlite3* db, const HistoryProgress& progress);

}  // namespace questions::schema
