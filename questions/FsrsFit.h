#pragma once
// Fitting the memory model's weights to a learner's own answers, and measuring how well a
// set of weights predicts them. The answers that check the model are those of Review.h: an
// answer at least a day after the one before it, which the forgetting curve predicted and
// which recalled the question unless it was Again. Answers on the same day still move the
// memory state (the short-term formula) but predict nothing.
//
// The fit follows the model's reference optimiser: first the first answers' stabilities
// from how often the second answer recalled, then all the weights by Adam on the mean log
// loss of the predictions, each weight kept within FSRS-6's bounds. Same answers, same
// weights: the order of the mini-batches comes from a fixed seed.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "questions/Fsrs.h"

namespace questions {

// One answer to a question: its local day (as Fsrs.h counts days) and grade.
struct FitAnswer {
    int64_t day = 0;
    Grade grade = Grade::Good;
};
// One question's answers in the order given. A day before the latest one counts as that
// latest day, as Apply (Fsrs.h) takes it.
using FitHistory = std::vector<FitAnswer>;

// The range each weight is kept within while fitting.
struct WeightBound {
    double low;
    double high;
};
extern const std::array<WeightBound, kWeightCount> kWeightBounds;
// Every weight brought within its bounds; a NaN goes to the low bound.
Weights WithinBounds(Weights w);

// What the model predicted for one checking answer, and what came of it.
struct Prediction {
    double predicted = 0;  // the chance of recall
    bool recalled = false;
};

// Predictions by 20 equal bins from 0 to 1 (the last one takes 1 too).
inline constexpr int kBinCount = 20;
struct Bin {
    double predicted = 0;  // the mean prediction
    double recalled = 0;   // the share recalled
    int64_t count = 0;
};

struct Evaluation {
    double logLoss = 0;  // the mean over the checking answers
    // The predictions' calibration: the root of the count-weighted mean squared difference
    // between each bin's mean prediction and its share recalled.
    double rmseBins = 0;
    int64_t checks = 0;  // the checking answers; for none the figures are all 0
    std::array<Bin, kBinCount> bins{};
};

// The answers that check the model.
int64_t CheckingAnswers(const std::vector<FitHistory>& histories);
// The checking answers' predictions with `weights`, question by question, in order.
std::vector<Prediction> Predictions(const Weights& weights, const std::vector<FitHistory>& histories);
// The log loss, the binned calibration and the bins themselves.
Evaluation Score(const std::vector<Prediction>& predictions);
Evaluation Evaluate(const Weights& weights, const std::vector<FitHistory>& histories);

// The mean log loss over the checking answers and its gradient by each weight.
struct LossGradient {
    double loss = 0;
    Weights gradient{};
    int64_t checks = 0;
};
LossGradient MeanLossGradient(const Weights& weights, const std::vector<FitHistory>& histories);

// w0 .. w2, the stabilities after a first Again, Hard or Good, each from the questions first
// answered so: the stability whose forgetting curve (with the decay w20 of `weights`) best
// predicts how often the second answer, a day or more later, recalled. A grade with fewer
// than kMinFirstAnswers such answers keeps its weight. The other weights are those given.
inline constexpr int64_t kMinFirstAnswers = 20;
Weights FitInitialStabilities(const Weights& weights, const std::vector<FitHistory>& histories);

struct FitResult {
    Weights weights{};
    bool finished = false;  // false: cancelled, and `weights` are the start weights
};
// Fits the weights from `start` (brought within bounds); weights that do not lower the log
// loss on these answers are not returned, the start weights are. `progress` (if any) is told the
// steps done of the total after each one, and cancels the fit by returning false. With no
// checking answers there is nothing to fit: the start weights come back, finished.
FitResult Fit(const std::vector<FitHistory>& histories, const Weights& start,
              const std::function<bool(int64_t done, int64_t total)>& progress = {});

}  // namespace questions
