#include "questions/Fsrs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace questions {

namespace {

constexpr const Weights& kWeights = kDefaultWeights;
constexpr double kRetention = 0.9;
constexpr double kEasy = 4;  // the rating the difficulty reverts towards

// Rounding as the reference's (JavaScript's Math.round): to the nearest integer, halves
// upwards, so -2.5 gives -2 where std::round gives -3.
double RoundHalfUp(double x) {
    const double down = std::floor(x);
    return x - down >= 0.5 ? down + 1 : down;
}

// The reference keeps 8 decimals after most steps; doing the same keeps the states equal to
// its own rather than drifting apart over a long history.
double Round8(double x) { return RoundHalfUp(x * 1e8) / 1e8; }

// As the reference's clamp: max first, then min.
double Clamp(double x, double low, double high) { return std::min(std::max(x, low), high); }

double Decay() { return -kWeights[20]; }

// The forgetting curve's factor, chosen so that recall is 0.9 after `stability` days.
double Factor() {
    static const double factor = Round8(std::exp(std::pow(Decay(), -1) * std::log(0.9)) - 1);
    return factor;
}

double InitDifficulty(double g) { return Round8(kWeights[4] - std::exp((g - 1) * kWeights[5]) + 1); }

double NextDifficulty(double d, double g) {
    const double delta = -kWeights[6] * (g - 3);
    // Linear damping: the change shrinks as the difficulty nears 10.
    const double next = d + Round8(delta * (10 - d) / 9);
    const double reverted = Round8(kWeights[7] * InitDifficulty(kEasy) + (1 - kWeights[7]) * next);
    return Clamp(reverted, kMinDifficulty, kMaxDifficulty);
}

double RecallStability(double d, double s, double r, double g) {
    const double hardPenalty = g == 2 ? kWeights[15] : 1;
    const double easyBonus = g == 4 ? kWeights[16] : 1;
    const double growth = std::exp(kWeights[8]) * (11 - d) * std::pow(s, -kWeights[9]) *
                          (std::exp((1 - r) * kWeights[10]) - 1) * hardPenalty * easyBonus;
    return Round8(Clamp(s * (1 + growth), kMinStability, kMaxStability));
}

double ForgetStability(double d, double s, double r) {
    const double v = kWeights[11] * std::pow(d, -kWeights[12]) * (std::pow(s + 1, kWeights[13]) - 1) *
                     std::exp((1 - r) * kWeights[14]);
    return Round8(Clamp(v, kMinStability, kMaxStability));
}

double ShortTermStability(double s, double g) {
    double increase = std::pow(s, -kWeights[19]) * std::exp(kWeights[17] * (g - 3 + kWeights[18]));
    // A correct answer never lowers the stability, even late in a day of many answers.
    if (g >= 2) increase = std::max(increase, 1.0);
    return Round8(Clamp(s * increase, kMinStability, kMaxStability));
}

// A finite value within [low, high]; NaN goes to `low`.
double Within(double x, double low, double high) {
    if (!(x >= low)) return low;
    return std::min(x, high);
}

// Days from 1970-01-01 to a proleptic Gregorian date, and back: eras of 400 years, with the
// year starting in March so that the leap day ends it.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yearOfEra = y - era * 400;
    const int64_t dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

struct Civil {
    int64_t year;
    int month;
    int day;
};

Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t dayOfEra = z - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yearOfEra + era * 400 + (month <= 2), month, day};
}

std::string FormatDay(int64_t dayNumber, char separator) {
    const Civil c = CivilFromDays(dayNumber);
    char text[40];
    std::snprintf(text, sizeof text, "%04lld%c%02d%c%02d", static_cast<long long>(c.year), separator, c.month,
                  separator, c.day);
    return text;
}

}  // namespace

Grade GradeOf(Verdict v, double seconds, std::optional<double> timeLimit) {
    if (v != Verdict::Correct) return Grade::Again;
    if (timeLimit && *timeLimit > 0 && seconds > *timeLimit / 2) return Grade::Hard;
    return Grade::Good;
}

MemoryState InitialState(Grade g) {
    const int i = static_cast<int>(g);
    return {Clamp(kWeights[i - 1], kMinStability, kMaxStability),
            Clamp(InitDifficulty(i), kMinDifficulty, kMaxDifficulty)};
}

MemoryState NextState(MemoryState state, int64_t elapsedDays, Grade grade) {
    const double s = Within(state.stability, kMinStability, kMaxStability);
    const double d = Within(state.difficulty, kMinDifficulty, kMaxDifficulty);
    const double g = static_cast<int>(grade);
    double next;
    if (elapsedDays <= 0) {
        next = ShortTermStability(s, g);
    } else if (grade == Grade::Again) {
        const double r = Retrievability(s, elapsedDays);
        // A lapse never leaves the stability above what a same-day miss would.
        const double ceiling = s / std::exp(kWeights[17] * kWeights[18]);
        next = Clamp(Round8(ceiling), kMinStability, ForgetStability(d, s, r));
    } else {
        next = RecallStability(d, s, Retrievability(s, elapsedDays), g);
    }
    return {next, NextDifficulty(d, g)};
}

double Retrievability(double stability, int64_t elapsedDays) {
    if (!(stability > 0)) return 0;
    const double t = static_cast<double>(std::max<int64_t>(elapsedDays, 0));
    return Round8(std::pow(1 + Factor() * t / stability, Decay()));
}

int64_t IntervalDays(double stability) {
    static const double perDay = std::pow(kRetention, 1 / Decay()) - 1;
    const double days = RoundHalfUp(stability / Factor() * perDay);
    if (!(days >= 1)) return 1;
    if (days >= static_cast<double>(kMaxIntervalDays)) return kMaxIntervalDays;
    return static_cast<int64_t>(days);
}

void Apply(Schedule& s, int64_t day, Grade g) {
    if (!s.known) {
        s.known = true;
        s.state = InitialState(g);
        s.lastDay = day;
    } else {
        s.state = NextState(s.state, day > s.lastDay ? day - s.lastDay : 0, g);
        s.lastDay = std::max(s.lastDay, day);
    }
    s.due = s.lastDay + IntervalDays(s.state.stability);
}

bool IsDue(const Schedule& s, int64_t today) { return s.known && s.due <= today; }

double RetrievabilityOn(const Schedule& s, int64_t today) {
    return s.known ? Retrievability(s.state.stability, today - s.lastDay) : 0;
}

int64_t DayNumber(int year, int month, int day) { return DaysFromCivil(year, month, day); }

std::optional<int64_t> ParseDay(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int fields[3] = {0, 0, 0};
    const size_t starts[3] = {0, 5, 8};
    const size_t lengths[3] = {4, 2, 2};
    for (int f = 0; f < 3; ++f) {
        for (size_t i = starts[f]; i < starts[f] + lengths[f]; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            fields[f] = fields[f] * 10 + (text[i] - '0');
        }
    }
    const auto [year, month, day] = fields;
    if (month < 1 || month > 12 || day < 1) return std::nullopt;
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (day > kMonthDays[month - 1] + (month == 2 && leap)) return std::nullopt;
    return DayNumber(year, month, day);
}

std::string DayText(int64_t day) { return FormatDay(day, '-'); }

std::string DisplayDayText(int64_t day) { return FormatDay(day, '/'); }

}  // namespace questions
