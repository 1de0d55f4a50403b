/*
 * Settles how a judged answer is identified, timed and ranked, and where the history file lies.
 * Stored times go through isoSeconds, which rejects all but one exact form, then through localTm
 * and DayNumber to a local day. SortWeakestFirst has to run before WeakestRound, which only
 * filters the order it is given. The functions keep no state between calls.
 */
#include "questions/StudyHistory.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "questions/Cp932.h"

namespace questions {

const char* RoundKindName(RoundKind k) {
    switch (k) {
    case RoundKind::Normal:
        return "normal";
    case RoundKind::Mistakes:
        return "mistakes";
    case RoundKind::Weakest:
        return "weakest";
    case RoundKind::Review:
        return "review";
    }
    return "normal";
}

QuestionKey KeyOf(std::string_view cp932Question, std::string_view cp932Correct) {
    return {cp932ToUtf8(cp932Question), cp932ToUtf8(cp932Correct)};
}

std::string IsoUtc(int64_t secondsSince1970) {
    const std::time_t t = static_cast<std::time_t>(secondsSince1970);
    std::tm tm{};
    // A four-digit year gives 20 characters, the length isoSeconds demands, so what is written
    // here can be read back.
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

namespace {
// Seconds since 1970 of exactly "2026-01-02T03:04:05Z"; none otherwise. Read by hand: the
// store reads a million of them when it folds the answers.
std::optional<int64_t> isoSeconds(std::string_view iso) {
    if (iso.size() != 20 || iso[10] != 'T' || iso[13] != ':' || iso[16] != ':' || iso[19] != 'Z')
        return std::nullopt;
    const std::optional<int64_t> day = ParseDay(iso.substr(0, 10));
    if (!day) return std::nullopt;
    int fields[3] = {0, 0, 0};
    for (int f = 0; f < 3; ++f) {
        // The fields start at 11, 14 and 17: f = 1 reads the minute from places 14 and 15.
        const char hi = iso[11 + 3 * f], lo = iso[12 + 3 * f];
        if (hi < '0' || hi > '9' || lo < '0' || lo > '9') return std::nullopt;
        fields[f] = (hi - '0') * 10 + (lo - '0');
    }
    // A leap second, 60, is let through and counts as the first second of the next minute.
    if (fields[0] > 23 || fields[1] > 59 || fields[2] > 60) return std::nullopt;
    // 03:04:05 adds 10800 + 240 + 5 = 11045 to the seconds of the whole days before it.
    return *day * 86400 + fields[0] * 3600 + fields[1] * 60 + fields[2];
}

std::tm localTm(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm lt{};
    localtime_r(&t, &lt);
    return lt;
}
}  // namespace

std::string LocalDay(const std::string& isoUtc) {
    const std::optional<int64_t> day = LocalDayNumber(std::string_view(isoUtc));
    return day ? DisplayDayText(*day) : isoUtc;
}

std::string LocalMinute(const std::string& isoUtc) {
    const std::optional<int64_t> seconds = isoSeconds(isoUtc);
    if (!seconds) return isoUtc;
    const std::tm lt = localTm(*seconds);
    char text[40];
    std::snprintf(text, sizeof text, "%s %02d:%02d", DisplayDayText(LocalDayNumber(*seconds)).c_str(),
                  lt.tm_hour, lt.tm_min);
    return text;
}

int64_t LocalDayNumber(int64_t secondsSince1970) {
    const std::tm lt = localTm(secondsSince1970);
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 0 stand for January 2026.
    return DayNumber(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday);
}

std::optional<int64_t> LocalDayNumber(std::string_view isoUtc) {
    const std::optional<int64_t> seconds = isoSeconds(isoUtc);
    if (!seconds) return std::nullopt;
    return LocalDayNumber(*seconds);
}

int32_t RatePercent(int64_t correct, int64_t answers) {
    // Multiplied before dividing: 2 of 3 gives 200 / 3 = 66, where 2 / 3 first would give 0.
    return answers > 0 ? static_cast<int32_t>(correct * 100 / answers) : 0;
}

void SortWeakestFirst(std::vector<RankedQuestion>& questions) {
    std::stable_sort(questions.begin(), questions.end(),
                     [](const RankedQuestion& a, const RankedQuestion& b) {
                         const bool aSeen = a.stats.answers > 0, bSeen = b.stats.answers > 0;
                         // Has to come before the rates: an unanswered question makes both
                         // products 0, so it would tie with every other and the order would be
                         // inconsistent.
                         if (aSeen != bSeen) return aSeen;
                         if (aSeen) {
                             // correct_a / answers_a < correct_b / answers_b, without rounding.
                             const int64_t lhs = a.stats.correct * b.stats.answers,
                                           rhs = b.stats.correct * a.stats.answers;
                             // 1 of 3 against 2 of 5 compares 5 with 6, so the first is weaker.
                             if (lhs != rhs) return lhs < rhs;
                             // ISO times in UTC sort as text; never missed is the empty text, the oldest.
                             if (a.stats.lastMissed != b.stats.lastMissed)
                                 return a.stats.lastMissed > b.stats.lastMissed;
                         }
                         return a.order < b.order;
                     });
}

std::vector<size_t> WeakestRound(const std::vector<RankedQuestion>& sorted, int32_t perRound) {
    std::vector<size_t> set;
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (perRound > 0 && set.size() >= static_cast<size_t>(perRound)) break;
        if (sorted[i].stats.Misses() > 0) set.push_back(i);
    }
    // The indexes point into `sorted`, not to places in the file; the set is empty when nothing
    // was missed.
    return set;
}

std::string HistoryPath(const char* xdgDataHome, const char* home) {
    std::string base;
    if (xdgDataHome && xdgDataHome[0] == '/') base = xdgDataHome;
    else if (home && home[0] == '/') base = std::string(home) + "/.local/share";
    else return std::string();
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    // Trailing slashes are gone by now, "/data//" being "/data". Only the name is built; no folder
    // is created.
    return base + "/kiptest/history.sqlite3";
}

std::string AbsoluteFileName(const std::string& native) {
    if (native.empty()) return native;
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(native), ec);
    if (ec) return native;
    // Works on the text alone: a symbolic link in the path is not resolved, so its two names stay
    // two.
    return p.lexically_normal().string();
}

}  // namespace questions
