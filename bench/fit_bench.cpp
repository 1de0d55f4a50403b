// Fitting the memory model's weights to a year of heavy study: 100,000 answers (5,000
// questions of 20 answers each, some the same day), simulated from weights other than the
// defaults; beside it, one evaluation of a set of weights on the same answers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "questions/FsrsFit.h"
#include "questions/FsrsModel.h"
#include "questions/Random.h"

using namespace questions;

namespace {

// A learner whose first answers last longer and who forgets along a steeper curve.
constexpr Weights kLearner = {0.5, 2.0, 5.0, 8.2956, 5.5, 1.2,    2.0, 0.05, 1.4, 0.3, 1.2,
                              1.8, 0.1, 0.4, 1.2,    0.4, 1.8729, 0.8, 0.3,  0.2, 0.35};

const std::vector<FitHistory>& Answers() {
    static const std::vector<FitHistory> answers = [] {
        Random random;
        random.Seed(20261218);
        const auto uniform = [&] { return random.Next() / 2147483648.0; };
        const Model<double> model(kLearner);
        std::vector<FitHistory> out;
        for (int q = 0; q < 5000; ++q) {
            const double u = uniform();
            Grade grade = u < 0.3 ? Grade::Again : u < 0.45 ? Grade::Hard : Grade::Good;
            int64_t day = 20000 + q % 365;
            ModelState<double> state = model.Initial(grade);
            FitHistory h{{day, grade}};
            for (int a = 1; a < 20; ++a) {
                const double days =
                    uniform() < 0.15
                        ? 0
                        : std::min(3650.0,
                                   std::max(1.0, std::round(state.stability * (0.2 + 2.8 * uniform()))));
                const bool recalled = uniform() < (days == 0 ? 0.85 : model.Recall(state.stability, days));
                grade = !recalled ? Grade::Again : uniform() < 0.2 ? Grade::Hard : Grade::Good;
                day += static_cast<int64_t>(days);
                h.push_back({day, grade});
                state = model.Next(state, days, grade);
            }
            out.push_back(std::move(h));
        }
        return out;
    }();
    return answers;
}

void FitWeights(benchmark::State& state) {
    const std::vector<FitHistory>& answers = Answers();
    for (auto _ : state) {
        const FitResult fit = Fit(answers, kDefaultWeights);
        benchmark::DoNotOptimize(fit.weights);
    }
}

void EvaluateWeights(benchmark::State& state) {
    const std::vector<FitHistory>& answers = Answers();
    for (auto _ : state) benchmark::DoNotOptimize(Evaluate(kDefaultWeights, answers).logLoss);
}

}  // namespace

BENCHMARK(FitWeights)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(EvaluateWeights)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
