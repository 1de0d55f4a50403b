// Fitting the memory model's weights to a year of heavy study: 100,000 answers (5,000
// questions of 20 answers each, some the same day), simulated from weights other than the
// defaults; beside it, one evaluation of a set of weights on the same answers.
#include <benchmark/benchmark.h>

#include <vector>

#include "questions/FsrsFit.h"
#include "support/SimulatedAnswers.h"

using namespace questions;

namespace {

// A year of heavy study: first answers spread over the year.
const std::vector<FitHistory>& Answers() {
    static const std::vector<FitHistory> answers =
        SimulateAnswers(kSimulatedLearner, 5000, 20, 20261218, 20000, 365);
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
