// Fitting the memory model's weights: the smooth model against the schedules' own (Fsrs.h),
// its gradient against finite differences, the calibration figures on a hand-made case, and
// fits to answers simulated from known weights, to few answers and to odd ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "questions/FsrsFit.h"
#include "questions/FsrsModel.h"
#include "support/SimulatedAnswers.h"

using namespace questions;

namespace {

constexpr int64_t kDay = 20455;  // 2026-01-02

// The weights behind the simulated answers, and so the mark that a fit should come close to.
constexpr const Weights& kTruth = kSimulatedLearner;

// The same seed is used wherever a test needs the same answers again; a different one gives fresh
// answers from the same learner.
std::vector<FitHistory> Simulate(const Weights& truth, int questions, int answers, uint32_t seed) {
    return SimulateAnswers(truth, questions, answers, seed, kDay, 50);
}

// Uses EXPECT throughout, so one run reports every weight that is out of bounds and not just the
// first.
void ExpectWithinBounds(const Weights& w) {
    for (int i = 0; i < kWeightCount; ++i) {
        EXPECT_TRUE(std::isfinite(w[i])) << "w" << i;
        EXPECT_GE(w[i], kWeightBounds[i].low) << "w" << i;
        EXPECT_LE(w[i], kWeightBounds[i].high) << "w" << i;
    }
}

// Answers as whole days after the first and grades.
struct Step {
    int64_t day;
    Grade grade;
};
// Easy has no letter because no history in these tests uses it.
constexpr Grade A = Grade::Again, H = Grade::Hard, G = Grade::Good;

// Walks each history through two implementations side by side: `state` is folded by the smooth
// model and `schedule` by Apply. After each answer both must hold the same stability and
// difficulty, and before each answer on a later day both must predict the same chance of recall.
TEST(FsrsModel, SmoothModelFoldsAsTheSchedulesAtTheDefaults) {
    const std::vector<std::vector<Step>> cases = {
        {{0, G}, {1, G}, {4, G}, {12, H}, {32, A}, {33, G}, {40, G}},
        // Same-day runs, wrong then right, before the first review.
        {{0, A}, {0, A}, {0, G}, {1, G}, {3, H}, {8, G}, {8, A}, {9, G}},
        {{0, H}, {0, H}, {0, G}, {4, A}, {4, G}, {7, G}, {37, G}},
        // Long gaps: a lapse after a year, a recall after three.
        {{0, G}, {400, A}, {401, G}, {1500, G}, {1501, A}},
        // A clock set back: the answer counts as given on the later day.
        {{0, G}, {10, G}, {7, H}, {15, G}},
        // Many recalls at growing gaps: the stability nears its ceiling.
        {{0, G},
         {3, G},
         {12, G},
         {45, G},
         {160, G},
         {560, G},
         {1900, G},
         {6500, G},
         {22000, G},
         {75000, G},
         {250000, G}},
    };
    const Model<double> model(kDefaultWeights);
    for (size_t c = 0; c < cases.size(); ++c) {
        FitHistory history;
        for (const Step& s : cases[c]) history.push_back({kDay + s.day, s.grade});
        // Made from the whole history in one call; `checks` then walks through the list in step
        // with the answers that should have produced an entry.
        const std::vector<Prediction> predictions = Predictions(kDefaultWeights, {history});
        Schedule schedule;
        ModelState<double> state{};
        size_t checks = 0;
        for (size_t i = 0; i < history.size(); ++i) {
            SCOPED_TRACE("case " + std::to_string(c) + ", answer " + std::to_string(i + 1));
            const FitAnswer& a = history[i];
            if (i == 0) {
                state = model.Initial(a.grade);
            } else {
                // A day before the last one counts as no time passed. In the case with the clock
                // set back, day 7 after day 10 gives -3 and so 0, which is no check; day 15 is
                // then measured from day 10 and gives 5.
                const int64_t days = std::max<int64_t>(a.day - schedule.lastDay, 0);
                // Only an answer on a later day tests a prediction. The second case has answers on
                // days 0, 0, 0, 1, 3, 8, 8 and 9, so it yields four checks: on days 1, 3, 8 and 9.
                if (days >= 1) {
                    ASSERT_LT(checks, predictions.size());
                    EXPECT_NEAR(predictions[checks].predicted, RetrievabilityOn(schedule, a.day), 1e-7);
                    EXPECT_EQ(predictions[checks].recalled, a.grade != Grade::Again);
                    ++checks;
                }
                state = model.Next(state, static_cast<double>(days), a.grade);
            }
            // Has to come after the checks above, which need the schedule as it stood before this
            // answer: its last day for the gap and its state for the prediction.
            Apply(schedule, a.day, a.grade);
            // The tolerance is relative, since stabilities in these cases range from days to many
            // years.
            EXPECT_NEAR(state.stability, schedule.state.stability, 1e-6 * schedule.state.stability);
            EXPECT_NEAR(state.difficulty, schedule.state.difficulty, 1e-6 * schedule.state.difficulty);
        }
        // Catches predictions left over at the end, which the bound check inside the loop cannot
        // see.
        EXPECT_EQ(predictions.size(), checks);
        EXPECT_EQ(CheckingAnswers({history}), static_cast<int64_t>(checks));
    }
}

// Compares each partial derivative with a central difference of the loss that Evaluate computes on
// its own path. Both the defaults and the simulated learner's weights are tried, so that agreement
// does not hang on one point.
TEST(FsrsModel, GradientMatchesFiniteDifferences) {
    const std::vector<FitHistory> data = Simulate(kTruth, 40, 12, 11);
    for (const Weights& w : {kDefaultWeights, kTruth}) {
        const LossGradient g = MeanLossGradient(w, data);
        // Guards against a comparison on next to no data. Forty questions with twelve answers each
        // can give at most 440 checks, as a first answer is not one.
        ASSERT_GT(g.checks, 200);
        EXPECT_NEAR(g.loss, Evaluate(w, data).logLoss, 1e-12);
        for (int i = 0; i < kWeightCount; ++i) {
            constexpr double h = 1e-6;
            Weights up = w, down = w;
            up[i] += h;
            down[i] -= h;
            const double slope = (Evaluate(up, data).logLoss - Evaluate(down, data).logLoss) / (2 * h);
            // The fixed part of the tolerance covers slopes near zero, where the difference of two
            // almost equal losses is mostly rounding; the relative part covers the larger ones.
            EXPECT_NEAR(g.gradient[i], slope, 1e-6 + 1e-4 * std::abs(slope)) << "w" << i;
        }
        // Easy is never given: its first stability and bonus cannot matter.
        EXPECT_EQ(g.gradient[3], 0);
        EXPECT_EQ(g.gradient[16], 0);
    }
}

// The bins are 0.05 wide, so a prediction's bin is its value times 20, rounded down: 0.875 gives
// 17.5 and bin 17, 0.81 and 0.84 give 16.2 and 16.8 and share bin 16. A prediction of 1 would give
// 20 and is put in bin 19.
TEST(FsrsEvaluation, BinnedCalibrationOfHandMadePredictions) {
    const std::vector<Prediction> predictions = {
        {0.875, true}, {0.875, true},  {0.875, true}, {0.875, false},  // bin 17: 0.875 against 0.75
        {0.125, true}, {0.125, false},                                 // bin 2: 0.125 against 0.5
        {0.81, true},  {0.84, false},                                  // bin 16: their mean 0.825
        {1.0, true},                                                   // the last bin takes 1
        {0.0, false},                                                  // sure and right: no loss
    };
    const Evaluation e = Score(predictions);
    EXPECT_EQ(e.checks, 10);
    // (4 * 0.125^2 + 2 * 0.375^2 + 2 * 0.325^2) / 10
    EXPECT_NEAR(e.rmseBins, std::sqrt(0.0555), 1e-12);
    // Each answer adds the log of the chance given to what happened. The 0.875 group adds ln 0.875
    // three times and ln 0.125 once, the 0.125 group one of each, which makes four and two; 0.84
    // forgotten adds ln 0.16. The two sure predictions add nothing but still count in the 10.
    const double loss = -(4 * std::log(0.875) + 2 * std::log(0.125) + std::log(0.81) + std::log(0.16)) / 10;
    EXPECT_NEAR(e.logLoss, loss, 1e-6);
    struct Expected {
        int bin;
        double predicted, recalled;
        int64_t count;
    };
    const Expected filled[] = {
        {0, 0, 0, 1}, {2, 0.125, 0.5, 2}, {16, 0.825, 0.5, 2}, {17, 0.875, 0.75, 4}, {19, 1, 1, 1}};
    int64_t counted = 0;
    // The filled bins listed above hold 1 + 2 + 2 + 4 + 1 = 10 answers, so a total of 10 over all
    // bins also shows that the others are empty.
    for (const Bin& b : e.bins) counted += b.count;
    EXPECT_EQ(counted, 10);
    for (const Expected& x : filled) {
        EXPECT_NEAR(e.bins[x.bin].predicted, x.predicted, 1e-12) << "bin " << x.bin;
        EXPECT_NEAR(e.bins[x.bin].recalled, x.recalled, 1e-12) << "bin " << x.bin;
        EXPECT_EQ(e.bins[x.bin].count, x.count) << "bin " << x.bin;
    }

    // With no predictions there is nothing to divide by; the figures must be 0 and not NaN.
    const Evaluation none = Score({});
    EXPECT_EQ(none.checks, 0);
    EXPECT_EQ(none.logLoss, 0);
    EXPECT_EQ(none.rmseBins, 0);
}

// Two answers per question: the second after up to three times the first stability.
std::vector<FitHistory> SecondAnswers(const Weights& truth, int questions, uint32_t seed) {
    std::vector<FitHistory> data = Simulate(truth, questions, 2, seed);
    // A second answer on the first day checks no prediction and says nothing about the first
    // stability. Reading h[1] relies on each simulated history having two answers.
    std::erase_if(data, [](const FitHistory& h) { return h[1].day == h[0].day; });
    return data;
}

TEST(FsrsFit, FirstStabilitiesFromSecondAnswers) {
    Weights truth = kDefaultWeights;
    // All three are moved away from the defaults on purpose, so that returning the start weights
    // would not pass for a fit.
    truth[0] = 0.8, truth[1] = 3.0, truth[2] = 9.0;
    const Weights fitted = FitInitialStabilities(kDefaultWeights, SecondAnswers(truth, 6000, 5));
    // The answers are random draws, so the fit can only come near: within 15 percent, which for
    // 3.0 means 2.55 to 3.45.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(fitted[i], truth[i], 0.15 * truth[i]) << "w" << i;
    // Exact equality, because this step may change only the first three weights and must hand the
    // rest through untouched.
    for (int i = 3; i < kWeightCount; ++i) EXPECT_EQ(fitted[i], kDefaultWeights[i]) << "w" << i;

    // Too few first Hard answers reviewed on a later day: w1 stays. Same-day second answers
    // do not count towards the few.
    for (const int64_t reviewed : {kMinFirstAnswers - 1, kMinFirstAnswers}) {
        // The two rounds sit on either side of the threshold: one question short of it leaves w1
        // alone, and exactly kMinFirstAnswers is enough to fit it.
        std::vector<FitHistory> data;
        // The second answers fall one to seven days later and are all Again, so the data pull w1
        // as low as it can go.
        for (int64_t q = 0; q < reviewed; ++q) data.push_back({{kDay, H}, {kDay + 1 + q % 7, A}});
        for (int q = 0; q < 50; ++q) data.push_back({{kDay, H}, {kDay, G}, {kDay + 3, G}});
        const Weights w = FitInitialStabilities(kDefaultWeights, data);
        // Neither Again nor Good occurs as a first answer here, so w0 and w2 have no data and must
        // stay whatever happens to w1.
        EXPECT_EQ(w[0], kDefaultWeights[0]);
        EXPECT_EQ(w[2], kDefaultWeights[2]);
        if (reviewed < kMinFirstAnswers) {
            EXPECT_EQ(w[1], kDefaultWeights[1]);
        } else {  // all forgotten: as short as the bounds allow
            EXPECT_NEAR(w[1], kWeightBounds[1].low, 1e-6);
        }
    }
}

TEST(FsrsFit, LearnsSimulatedAnswers) {
    const std::vector<FitHistory> data = Simulate(kTruth, 800, 15, 7);
    int64_t calls = 0, lastDone = 0, lastTotal = 0;
    bool increasing = true;
    const FitResult fit = Fit(data, kDefaultWeights, [&](int64_t done, int64_t total) {
        // Progress must rise by exactly one per call, starting at 1. The flag remembers a single
        // slip, since the later calls overwrite lastDone.
        increasing = increasing && done == lastDone + 1;
        ++calls, lastDone = done, lastTotal = total;
        return true;
    });
    ASSERT_TRUE(fit.finished);
    ExpectWithinBounds(fit.weights);
    EXPECT_TRUE(increasing);
    EXPECT_GT(calls, 1);
    // A finished fit must have reported its full total, or a progress display would stop short of
    // the end.
    EXPECT_EQ(lastDone, lastTotal);

    // Closer to the truth's figures than the defaults are, most of the way, and on answers
    // it was not fitted to as well.
    const std::vector<FitHistory> fresh = Simulate(kTruth, 800, 15, 8);
    for (const auto* set : {&data, &fresh}) {
        const Evaluation before = Evaluate(kDefaultWeights, *set);
        const Evaluation after = Evaluate(fit.weights, *set);
        // Even the true weights have a loss above zero, because the answers are chance events;
        // this is the level to measure against, not 0.
        const Evaluation ideal = Evaluate(kTruth, *set);
        EXPECT_LT(after.logLoss, before.logLoss);
        // At most a fifth of the gap may remain: were the defaults at 0.40 and the truth at 0.35,
        // the fit would have to be below 0.36. On the answers it was fitted to it may even beat
        // the truth, which makes the left side negative and passes.
        EXPECT_LT(after.logLoss - ideal.logLoss, 0.2 * (before.logLoss - ideal.logLoss));
        EXPECT_LT(after.rmseBins, before.rmseBins);
        EXPECT_LT(after.rmseBins, 0.03);
    }

    // The same answers give the same weights.
    EXPECT_EQ(Fit(data, kDefaultWeights, {}).weights, fit.weights);
}

// Feeds the fit data with too little information, one-sided data, extreme days and unusable start
// weights. It need not fit well here, but it has to finish, keep its weights finite and within
// bounds, and leave figures that can be evaluated.
TEST(FsrsFit, OddAnswersKeepTheWeightsFiniteAndWithinBounds) {
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min(), kMax = std::numeric_limits<int64_t>::max();
    constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
    Weights odd = kDefaultWeights;
    // A NaN compares false with everything, so clamping by comparisons alone may let it through;
    // the start weights need a check of their own for it.
    odd[0] = kNan, odd[6] = -5, odd[8] = 1e9, odd[20] = 0;
    auto repeat = [](int questions, const FitHistory& h) { return std::vector<FitHistory>(questions, h); };
    struct Case {
        const char* name;
        std::vector<FitHistory> data;
        Weights start;
    };
    // In "huge gaps" the days cannot simply be subtracted: from kMin to 0 is 2^63 days, one more
    // than int64_t can hold. The one-sided cases, all Again and all Good, pull stabilities towards
    // the ends of their bounds.
    const Case cases[] = {
        {"one question", {{{kDay, G}, {kDay + 3, G}}}, kDefaultWeights},
        {"all Again", repeat(60, {{kDay, A}, {kDay + 1, A}, {kDay + 2, A}, {kDay + 5, A}, {kDay + 6, A}}),
         kDefaultWeights},
        {"all Good", repeat(60, {{kDay, G}, {kDay + 2, G}, {kDay + 8, G}, {kDay + 30, G}, {kDay + 100, G}}),
         kDefaultWeights},
        {"huge gaps", repeat(30, {{kMin, G}, {0, A}, {kMax, G}, {kMax, A}, {kMax, G}}), kDefaultWeights},
        {"days going back", repeat(30, {{kDay, G}, {kDay - 400, A}, {kDay + 2, G}, {kDay - 9, H}}),
         kDefaultWeights},
        {"empty and lone answers", {{}, {{kDay, A}}, {{kDay, G}, {kDay + 1, A}}, {}}, kDefaultWeights},
        {"odd start weights", Simulate(kTruth, 50, 8, 3), odd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FitResult fit = Fit(c.data, c.start, {});
        EXPECT_TRUE(fit.finished);
        ExpectWithinBounds(fit.weights);
        const Evaluation e = Evaluate(fit.weights, c.data);
        EXPECT_TRUE(std::isfinite(e.logLoss) && std::isfinite(e.rmseBins));
        // Both functions must agree on which answers are checks, also for empty histories, lone
        // answers and days that go back.
        EXPECT_EQ(e.checks, CheckingAnswers(c.data));
    }
}

TEST(FsrsFit, NothingToFitReturnsTheStartWeights) {
    // Answers all on the day of the first: nothing the model predicted.
    const std::vector<FitHistory> sameDay(20, {{kDay, A}, {kDay, A}, {kDay, G}, {kDay - 3, G}});
    const std::vector<FitHistory> none;
    for (const auto* data : {&sameDay, &none}) {
        // The last answer of each history lies three days before the others, which counts as no
        // time passed, so it is no check either.
        EXPECT_EQ(CheckingAnswers(*data), 0);
        int64_t calls = 0;
        // The comma operator counts the call and then returns true, so that the callback would not
        // cancel the fit if it were called.
        const FitResult fit = Fit(*data, kTruth, [&](int64_t, int64_t) { return ++calls, true; });
        EXPECT_TRUE(fit.finished);
        // The start is kTruth and not the defaults, so a fit that fell back to the defaults would
        // be noticed.
        EXPECT_EQ(fit.weights, kTruth);
        EXPECT_EQ(calls, 0);
    }
}

// Cancelling is all or nothing: whatever was learned up to then is dropped and the caller gets its
// own start weights back, with `finished` telling the two outcomes apart.
TEST(FsrsFit, CancelReturnsTheStartWeights) {
    const std::vector<FitHistory> data = Simulate(kTruth, 300, 10, 9);
    for (const int64_t stopAt : {1, 3}) {
        int64_t calls = 0;
        const FitResult fit =
            Fit(data, kDefaultWeights, [&](int64_t done, int64_t) { return ++calls, done < stopAt; });
        EXPECT_FALSE(fit.finished);
        EXPECT_EQ(fit.weights, kDefaultWeights);
        // The fit must stop at the first false and not call again, so the number of calls equals
        // stopAt.
        EXPECT_EQ(calls, stopAt);
    }
}

}  // namespace
