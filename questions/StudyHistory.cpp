#include "questions/StudyHistory.h"

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "questions/Cp932.h"

namespace questions {

const char* VerdictName(Verdict v) {
    switch (v) {
    case Verdict::Correct:
        return "correct";
    case Verdict::Wrong:
        return "wrong";
    case Verdict::TimeOut:
        return "timeout";
    }
    return "wrong";
}

const char* RoundKindName(RoundKind k) {
    switch (k) {
    case RoundKind::Normal:
        return "normal";
    case RoundKind::Mistakes:
        return "mistakes";
    case RoundKind::Weakest:
        return "weakest";
    }
    return "normal";
}

QuestionKey KeyOf(std::string_view cp932Question, std::string_view cp932Correct) {
    return {cp932ToUtf8(cp932Question), cp932ToUtf8(cp932Correct)};
}

std::string IsoUtc(int64_t secondsSince1970) {
    const std::time_t t = static_cast<std::time_t>(secondsSince1970);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

namespace {
std::string local(const std::string& iso, const char* format) {
    std::tm tm{};
    const char* end = strptime(iso.c_str(), "%Y-%m-%dT%H:%M:%SZ", &tm);
    if (!end || *end != '\0') return iso;
    const std::time_t t = timegm(&tm);
    std::tm lt{};
    localtime_r(&t, &lt);
    char text[32];
    std::strftime(text, sizeof text, format, &lt);
    return text;
}
}  // namespace

std::string LocalDay(const std::string& isoUtc) { return local(isoUtc, "%Y/%m/%d"); }
std::string LocalMinute(const std::string& isoUtc) { return local(isoUtc, "%Y/%m/%d %H:%M"); }

int32_t RatePercent(int64_t correct, int64_t answers) {
    return answers > 0 ? static_cast<int32_t>(correct * 100 / answers) : 0;
}

void SortWeakestFirst(std::vector<RankedQuestion>& questions) {
    std::stable_sort(questions.begin(), questions.end(),
                     [](const RankedQuestion& a, const RankedQuestion& b) {
                         const bool aSeen = a.stats.answers > 0, bSeen = b.stats.answers > 0;
                         if (aSeen != bSeen) return aSeen;
                         if (aSeen) {
                             // correct_a / answers_a < correct_b / answers_b, without rounding.
                             const int64_t lhs = a.stats.correct * b.stats.answers,
                                           rhs = b.stats.correct * a.stats.answers;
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
    return set;
}

std::string HistoryPath(const char* xdgDataHome, const char* home) {
    std::string base;
    if (xdgDataHome && xdgDataHome[0] == '/') base = xdgDataHome;
    else if (home && home[0] == '/') base = std::string(home) + "/.local/share";
    else return std::string();
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/kiptest/history.sqlite3";
}

std::string AbsoluteFileName(const std::string& native) {
    if (native.empty()) return native;
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(native), ec);
    if (ec) return native;
    return p.lexically_normal().string();
}

}  // namespace questions
