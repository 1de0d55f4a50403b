#pragma once
// Study histories for the tests and the benchmarks: the version-1 database that version 1 of
// the program made (tests/data/history-v1.sqlite3, by tests/data/make_history_v1.sh), and the
// same grown to any size with SQL, as version 1 would have recorded it.
#include <cstdint>
#include <string>

// Copies the version-1 history to `path` (its folder made as needed).
void CopyV1History(const std::string& path);

// Adds `answers` answers to the version-1 history at `path` in one transaction, as version 1
// records them: the i-th (from 0) to question "q<k>" with correct answer "c<k>", k = i mod
// `questions` + 1, of `file`, given at `firstSecond` + i * `stepSeconds` (seconds since 1970),
// a round of its own every `perRound` answers; every seventh one wrong, the others right in
// 2.5 seconds. Rounds and question_stats counted as version 1 counts them. Exits the program
// with a message on failure.
void GrowV1History(const std::string& path, const std::string& file, int64_t answers, int64_t questions,
                   int64_t firstSecond, int64_t stepSeconds, int64_t perRound = 1000);
