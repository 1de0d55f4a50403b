#pragma once
// The study history's rules: what one judged answer leaves behind, how a question is known
// again wherever it turns up, how questions are ranked weakest first, and which of them a
// round of the weakest sets. Plain C++: the store (HistoryStore) keeps what is decided here,
// and the windows show it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "questions/Fsrs.h"
#include "questions/Verdict.h"

namespace questions {

enum class RoundKind { Normal, Mistakes, Weakest, Review };
// "normal", "mistakes", "weakest", "review".
const char* RoundKindName(RoundKind k);

// A question is the same question wherever it is found: in any file, at any position, with
// any wrong answers, as long as its question line and its correct answer are the same.
// Both are kept as UTF-8, as the store holds them.
struct QuestionKey {
    std::string question;
    std::string correct;
    friend bool operator==(const QuestionKey&, const QuestionKey&) = default;
    friend auto operator<=>(const QuestionKey&, const QuestionKey&) = default;
};
// The key of a record whose question line and correct answer are CP932 bytes.
QuestionKey KeyOf(std::string_view cp932Question, std::string_view cp932Correct);

// One judged answer, texts in UTF-8.
struct AnswerRecord {
    std::string answeredAt;  // UTC, "2026-01-02T03:04:05Z"
    std::string file;        // the question file's path
    QuestionKey key;
    std::optional<std::string> chosen;  // none on a time-out
    Verdict verdict = Verdict::Correct;
    double seconds = 0;  // from the question shown to the verdict
    // The seconds the question allowed (the file's header); none when not known, as in the
    // answers recorded before the store kept it.
    std::optional<int32_t> timeLimit;
};

// The round an answer belongs to.
struct RoundRecord {
    std::string startedAt;
    std::string file;
    std::string title;
    RoundKind kind = RoundKind::Normal;
};

// A moment of the program's clock (seconds since 1970) as the store writes it:
// ISO 8601 in UTC, "2026-01-02T03:04:05Z".
std::string IsoUtc(int64_t secondsSince1970);

// A stored time ("2026-01-02T03:04:05Z") as the user's day, "2026/01/02", or day and
// minute, "2026/01/02 12:04", in the local time zone; the text as it is when it is no such
// time.
std::string LocalDay(const std::string& isoUtc);
std::string LocalMinute(const std::string& isoUtc);

// The calendar day a moment falls on in the local time zone (the C library's localtime_r),
// as the memory model counts days (Fsrs.h: days since 1970-01-01). Every local date the
// history keeps or shows comes from here.
int64_t LocalDayNumber(int64_t secondsSince1970);
// The same for a stored time, exactly "2026-01-02T03:04:05Z"; none when it is no such time.
std::optional<int64_t> LocalDayNumber(std::string_view isoUtc);

// What the history says of one question.
struct QuestionStats {
    int64_t answers = 0;
    int64_t correct = 0;
    std::string lastAnswered;  // empty: never answered
    std::string lastMissed;    // empty: never missed (wrong or timed out)
    // The memory model's state after its answers, in the order they were judged (not known
    // before the first answer whose time can be read).
    Schedule schedule;
    int64_t Misses() const { return answers - correct; }
};

// One question of a file with its figures, `order` being its place in the file.
struct RankedQuestion {
    int32_t order = 0;
    QuestionKey key;
    QuestionStats stats;
};

// Weakest first: the lowest rate of correct answers among the questions answered at least
// once; between equal rates the one missed most recently first (one never missed after
// any that was), then file order; questions never answered come last, in file order.
void SortWeakestFirst(std::vector<RankedQuestion>& questions);

// The round of the weakest: from questions sorted weakest first, those missed at least once,
// in that order, at most `perRound` of them (0 or less: all of them). Gives their indexes.
std::vector<size_t> WeakestRound(const std::vector<RankedQuestion>& sortedWeakestFirst, int32_t perRound);

// Rate of correct answers in whole percent, rounded down; 0 for no answers.
int32_t RatePercent(int64_t correct, int64_t answers);

// Where the history lives: $XDG_DATA_HOME/kiptest/history.sqlite3, or
// $HOME/.local/share/kiptest/history.sqlite3 when XDG_DATA_HOME is unset or empty (or not
// absolute, which XDG says to ignore). Empty when neither is usable.
std::string HistoryPath(const char* xdgDataHome, const char* home);

// A path made absolute and tidied (no "." or ".." parts), so that a file opened by different
// routes is recorded under one name. Bytes are kept as they are otherwise.
std::string AbsoluteFileName(const std::string& native);

}  // namespace questions
