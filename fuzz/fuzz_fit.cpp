// Fitting the memory model to random answer histories: the fitted weights are finite and
// within their bounds, the figures of any weights are finite (log loss not negative, the
// binned calibration between 0 and 1, the bins' counts adding up to the checking answers),
// and a fit never predicts the answers it was fitted to worse than its start.
//
// Input, three bytes an answer: the question (low 3 bits) and grade (next 2 bits, 3 read as
// Good) of the first byte; then a little-endian count of days since that question's last
// answer (0 .. 65,535). At most 600 answers, so that each input fits in a moment.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "questions/FsrsFit.h"

using namespace questions;

namespace {

void Check(bool ok) {
    if (!ok) abort();
}

void CheckFigures(const Evaluation& e, int64_t checks) {
    Check(std::isfinite(e.logLoss) && e.logLoss >= 0);
    Check(std::isfinite(e.rmseBins) && e.rmseBins >= 0 && e.rmseBins <= 1);
    Check(e.checks == checks);
    int64_t counted = 0;
    for (const Bin& b : e.bins) counted += b.count;
    Check(counted == checks);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int kQuestions = 8;
    std::vector<FitHistory> histories(kQuestions);
    std::vector<int64_t> last(kQuestions, 20000);
    for (size_t at = 0; at + 3 <= size && at < 3 * 600; at += 3) {
        const int q = data[at] & 7;
        const int g = (data[at] >> 3) & 3;
        const Grade grade = g == 1 ? Grade::Again : g == 2 ? Grade::Hard : Grade::Good;
        last[q] += data[at + 1] | (data[at + 2] << 8);
        histories[q].push_back({last[q], grade});
    }
    const int64_t checks = CheckingAnswers(histories);
    const Evaluation before = Evaluate(kDefaultWeights, histories);
    CheckFigures(before, checks);

    const FitResult fit = Fit(histories, kDefaultWeights);
    Check(fit.finished);
    for (int i = 0; i < kWeightCount; ++i)
        Check(std::isfinite(fit.weights[i]) && fit.weights[i] >= kWeightBounds[i].low &&
              fit.weights[i] <= kWeightBounds[i].high);
    const Evaluation after = Evaluate(fit.weights, histories);
    CheckFigures(after, checks);
    Check(after.logLoss <= before.logLoss);
    return 0;
}
