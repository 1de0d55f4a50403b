#include "questions/FsrsFit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <numeric>

#include "questions/FsrsModel.h"
#include "questions/Random.h"

namespace questions {

// FSRS-6's bounds on its weights, as its reference optimiser keeps them while fitting:
// stabilities of a first answer between 0.001 and 100 days, the difficulty's and the
// stabilities' factors within ranges where the model stays sensible (a recall never lowers
// the stability, a lapse never raises it, the decay stays between 0.1 and 0.8).
const std::array<WeightBound, kWeightCount> kWeightBounds = {{
    {0.001, 100},   // w0: first stability, Again
    {0.001, 100},   // w1: first stability, Hard
    {0.001, 100},   // w2: first stability, Good
    {0.001, 100},   // w3: first stability, Easy
    {1, 10},        // w4: first difficulty, Again
    {0.001, 4},     // w5: first difficulty by grade
    {0.001, 4},     // w6: difficulty change by grade
    {0.001, 0.75},  // w7: mean reversion of difficulty
    {0, 4.5},       // w8: recall stability, scale
    {0, 0.8},       // w9: recall stability, by stability
    {0.001, 3.5},   // w10: recall stability, by forgetting
    {0.001, 5},     // w11: lapse stability, scale
    {0.001, 0.25},  // w12: lapse stability, by difficulty
    {0.001, 0.9},   // w13: lapse stability, by stability
    {0, 4},         // w14: lapse stability, by forgetting
    {0, 1},         // w15: Hard penalty
    {1, 6},         // w16: Easy bonus
    {0, 2},         // w17: same-day stability, scale
    {0, 2},         // w18: same-day stability, offset
    {0, 0.8},       // w19: same-day stability, by stability
    {0.1, 0.8},     // w20: decay of the forgetting curve
}};

namespace {

// The reference optimiser's settings: Adam's learning rate, annealed along a cosine over
// the whole fit, five passes over the answers in mini-batches of about 512 checks.
constexpr double kLearningRate = 4e-2;
constexpr int kEpochs = 5;
constexpr int64_t kBatchChecks = 512;
constexpr double kBeta1 = 0.9, kBeta2 = 0.999, kAdamEpsilon = 1e-8;
constexpr uint32_t kShuffleSeed = 20240601;
// Predictions are kept off 0 and 1 so that one sure but wrong prediction costs a large but
// finite loss.
constexpr double kSureness = 1e-7;

// Whole days from `last` to `day`, as a double: 0 for the same day or one before.
// Unsigned subtraction: no overflow, whatever the two days.
double DaysBetween(int64_t last, int64_t day) {
    return day > last ? static_cast<double>(static_cast<uint64_t>(day) - static_cast<uint64_t>(last)) : 0.0;
}

// Folds a question's answers into its state, calling `check(predicted, recalled)` for each
// answer that checks the model.
template <class T, class F>
void ForEachCheck(const Model<T>& model, const FitHistory& answers, F&& check) {
    if (answers.empty()) return;
    ModelState<T> state = model.Initial(answers[0].grade);
    int64_t last = answers[0].day;
    for (size_t i = 1; i < answers.size(); ++i) {
        const FitAnswer& a = answers[i];
        const double days = DaysBetween(last, a.day);
        if (days >= 1) check(model.Recall(state.stability, days), a.grade != Grade::Again);
        state = model.Next(state, days, a.grade);
        last = std::max(last, a.day);
    }
}

template <class T>
T LogLoss(const T& predicted, bool recalled) {
    const T p = Clamp(predicted, kSureness, 1 - kSureness);
    return recalled ? -Log(p) : -Log(1.0 - p);
}

int64_t Checks(const FitHistory& answers) {
    int64_t n = 0;
    int64_t last = answers.empty() ? 0 : answers[0].day;
    for (size_t i = 1; i < answers.size(); ++i) {
        n += DaysBetween(last, answers[i].day) >= 1;
        last = std::max(last, answers[i].day);
    }
    return n;
}

Model<Dual> DualModel(const Weights& w) {
    Model<Dual>::Params p;
    for (int i = 0; i < kWeightCount; ++i) p[i] = Dual::Weight(w[i], i);
    return Model<Dual>(p);
}

// The loss summed over the questions `first` .. `last` (indexes into `histories`), with its
// derivatives.
LossGradient SummedLoss(const Model<Dual>& model, const std::vector<FitHistory>& histories,
                        const size_t* first, const size_t* last) {
    Dual sum;
    int64_t checks = 0;
    for (const size_t* q = first; q != last; ++q) {
        ForEachCheck(model, histories[*q], [&](const Dual& predicted, bool recalled) {
            sum = sum + LogLoss(predicted, recalled);
            ++checks;
        });
    }
    return {sum.v, sum.d, checks};
}

// The log loss of stability `s` after a first answer, over second answers grouped by days
// after it: (answers, recalled).
double FirstAnswerLoss(double s, const std::map<double, std::pair<int64_t, int64_t>>& byDays, double factor,
                       double decay) {
    double loss = 0;
    for (const auto& [days, counts] : byDays) {
        const double r = Clamp(Model<double>::Recall(s, days, factor, decay), kSureness, 1 - kSureness);
        loss -= counts.second * std::log(r) + (counts.first - counts.second) * std::log(1 - r);
    }
    return loss;
}

// The stability within [low, high] of least loss: the best of a grid even in log(s), then
// a golden-section search between its neighbours. The loss is smooth with one minimum in
// practice; the grid keeps a flat or odd one from misleading the search.
double BestStability(const std::map<double, std::pair<int64_t, int64_t>>& byDays, double factor, double decay,
                     double low, double high) {
    constexpr int kGrid = 200;
    const double a = std::log(low), b = std::log(high);
    auto loss = [&](double x) { return FirstAnswerLoss(std::exp(x), byDays, factor, decay); };
    int best = 0;
    double bestLoss = loss(a);
    for (int i = 1; i <= kGrid; ++i) {
        const double l = loss(a + (b - a) * i / kGrid);
        if (l < bestLoss) best = i, bestLoss = l;
    }
    double lo = a + (b - a) * std::max(best - 1, 0) / kGrid;
    double hi = a + (b - a) * std::min(best + 1, kGrid) / kGrid;
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double x1 = hi - ratio * (hi - lo), x2 = lo + ratio * (hi - lo);
    double l1 = loss(x1), l2 = loss(x2);
    for (int i = 0; i < 40; ++i) {
        if (l1 <= l2) {
            hi = x2, x2 = x1, l2 = l1;
            x1 = hi - ratio * (hi - lo), l1 = loss(x1);
        } else {
            lo = x1, x1 = x2, l1 = l2;
            x2 = lo + ratio * (hi - lo), l2 = loss(x2);
        }
    }
    const double x = (lo + hi) / 2;
    return loss(x) <= bestLoss ? std::exp(x) : std::exp(a + (b - a) * best / kGrid);
}

// Fisher-Yates with the program's generator, so that the order is the same on every system.
void Shuffle(std::vector<size_t>& v, Random& random) {
    for (size_t i = v.size(); i > 1; --i) {
        const size_t j = static_cast<size_t>(random.Next()) % i;
        std::swap(v[i - 1], v[j]);
    }
}

}  // namespace

Weights WithinBounds(Weights w) {
    for (int i = 0; i < kWeightCount; ++i) {
        const WeightBound b = kWeightBounds[i];
        w[i] = !(w[i] >= b.low) ? b.low : std::min(w[i], b.high);
    }
    return w;
}

int64_t CheckingAnswers(const std::vector<FitHistory>& histories) {
    int64_t n = 0;
    for (const FitHistory& h : histories) n += Checks(h);
    return n;
}

std::vector<Prediction> Predictions(const Weights& weights, const std::vector<FitHistory>& histories) {
    const Model<double> model(weights);
    std::vector<Prediction> out;
    out.reserve(static_cast<size_t>(CheckingAnswers(histories)));
    for (const FitHistory& h : histories) {
        ForEachCheck(model, h, [&](double predicted, bool recalled) {
            out.push_back({predicted, recalled});
        });
    }
    return out;
}

Evaluation Score(const std::vector<Prediction>& predictions) {
    Evaluation e;
    std::array<double, kBinCount> predictedSum{}, recalledSum{};
    double lossSum = 0;
    for (const Prediction& p : predictions) {
        lossSum += LogLoss(p.predicted, p.recalled);
        const int bin = std::clamp(static_cast<int>(p.predicted * kBinCount), 0, kBinCount - 1);
        predictedSum[bin] += p.predicted;
        recalledSum[bin] += p.recalled;
        ++e.bins[bin].count;
    }
    e.checks = static_cast<int64_t>(predictions.size());
    if (e.checks == 0) return e;
    e.logLoss = lossSum / static_cast<double>(e.checks);
    double squares = 0;
    for (int b = 0; b < kBinCount; ++b) {
        Bin& bin = e.bins[b];
        if (bin.count == 0) continue;
        const double n = static_cast<double>(bin.count);
        bin.predicted = predictedSum[b] / n;
        bin.recalled = recalledSum[b] / n;
        squares += n * (bin.predicted - bin.recalled) * (bin.predicted - bin.recalled);
    }
    e.rmseBins = std::sqrt(squares / static_cast<double>(e.checks));
    return e;
}

Evaluation Evaluate(const Weights& weights, const std::vector<FitHistory>& histories) {
    return Score(Predictions(weights, histories));
}

LossGradient MeanLossGradient(const Weights& weights, const std::vector<FitHistory>& histories) {
    std::vector<size_t> all(histories.size());
    std::iota(all.begin(), all.end(), size_t{0});
    LossGradient g = SummedLoss(DualModel(weights), histories, all.data(), all.data() + all.size());
    if (g.checks == 0) return g;
    const double n = static_cast<double>(g.checks);
    g.loss /= n;
    for (double& d : g.gradient) d /= n;
    return g;
}

Weights FitInitialStabilities(const Weights& weights, const std::vector<FitHistory>& histories) {
    // Second answers a day or more after a first one: by first grade, by days, (answers,
    // recalled).
    std::array<std::map<double, std::pair<int64_t, int64_t>>, 3> byGrade;
    std::array<int64_t, 3> counts{};
    for (const FitHistory& h : histories) {
        if (h.size() < 2) continue;
        const double days = DaysBetween(h[0].day, h[1].day);
        if (days < 1) continue;
        const int g = static_cast<int>(h[0].grade) - 1;
        auto& cell = byGrade[g][days];
        ++cell.first;
        cell.second += h[1].grade != Grade::Again;
        ++counts[g];
    }
    const Model<double> model(weights);
    Weights out = weights;
    for (int g = 0; g < 3; ++g) {
        if (counts[g] < kMinFirstAnswers) continue;
        out[g] = BestStability(byGrade[g], model.Factor(), model.Decay(), kWeightBounds[g].low,
                               kWeightBounds[g].high);
    }
    return out;
}

FitResult Fit(const std::vector<FitHistory>& histories, const Weights& start,
              const std::function<bool(int64_t done, int64_t total)>& progress) {
    std::vector<size_t> order;
    int64_t totalChecks = 0;
    for (size_t q = 0; q < histories.size(); ++q) {
        const int64_t n = Checks(histories[q]);
        if (n == 0) continue;  // nothing to learn from, same-day answers alone
        order.push_back(q);
        totalChecks += n;
    }
    if (order.empty()) return {start, true};

    Weights w = WithinBounds(FitInitialStabilities(WithinBounds(start), histories));

    // Batches of a fixed number of questions, about kBatchChecks checks each on average, so
    // that the number of steps is known before the first.
    const int64_t questions = static_cast<int64_t>(order.size());
    const int64_t wantedSteps = std::max<int64_t>(1, (totalChecks + kBatchChecks - 1) / kBatchChecks);
    const int64_t perBatch = (questions + wantedSteps - 1) / wantedSteps;
    const int64_t stepsPerEpoch = (questions + perBatch - 1) / perBatch;
    const int64_t total = stepsPerEpoch * kEpochs;

    Random random;
    random.Seed(kShuffleSeed);
    Weights m{}, v{};
    int64_t step = 0;
    for (int epoch = 0; epoch < kEpochs; ++epoch) {
        Shuffle(order, random);
        for (int64_t b = 0; b < stepsPerEpoch; ++b) {
            const size_t* first = order.data() + b * perBatch;
            const size_t* last = order.data() + std::min(questions, (b + 1) * perBatch);
            const LossGradient g = SummedLoss(DualModel(w), histories, first, last);
            const double rate = kLearningRate * 0.5 * (1 + std::cos(std::numbers::pi * step / total));
            ++step;
            const bool usable = g.checks > 0 && std::all_of(g.gradient.begin(), g.gradient.end(),
                                                            [](double d) { return std::isfinite(d); });
            // A step that cannot be taken (a gradient that overflowed) is skipped, not
            // allowed to spoil the weights.
            if (usable) {
                const double correction1 = 1 - std::pow(kBeta1, static_cast<double>(step));
                const double correction2 = 1 - std::pow(kBeta2, static_cast<double>(step));
                for (int i = 0; i < kWeightCount; ++i) {
                    const double grad = g.gradient[i] / static_cast<double>(g.checks);
                    m[i] = kBeta1 * m[i] + (1 - kBeta1) * grad;
                    v[i] = kBeta2 * v[i] + (1 - kBeta2) * grad * grad;
                    w[i] -= rate * (m[i] / correction1) / (std::sqrt(v[i] / correction2) + kAdamEpsilon);
                }
                w = WithinBounds(w);
            }
            if (progress && !progress(step, total)) return {start, false};
        }
    }
    // On few or odd answers the descent can end where the start weights did better: those
    // are kept then, so a fit never predicts the answers it was fitted to worse.
    const Weights from = WithinBounds(start);
    if (!(Evaluate(w, histories).logLoss < Evaluate(from, histories).logLoss)) return {from, true};
    return {w, true};
}

}  // namespace questions
