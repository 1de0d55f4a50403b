#pragma once
// Answers as a learner would give them whose memory follows the model with known weights:
// what the memory model's fit is tested and timed on.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "questions/FsrsFit.h"
#include "questions/FsrsModel.h"
#include "questions/Random.h"

// Weights well away from the defaults, within the bounds: a learner whose first answers last
// longer, who forgets along a steeper curve and gains less from each recall.
inline constexpr questions::Weights kSimulatedLearner = {0.5,  2.0, 5.0,    8.2956, 5.5, 1.2, 2.0,
                                                         0.05, 1.4, 0.3,    1.2,    1.8, 0.1, 0.4,
                                                         1.2,  0.4, 1.8729, 0.8,    0.3, 0.2, 0.35};

// `questions` questions of `answers` answers each, the first on `firstDay` plus the question's
// number modulo `spreadDays`: reviews after a share of the stability between 0.2 and 3 (recall
// from about 0.98 to 0.78 on the curve), some the same day, recalled with the model's chance;
// recalled answers are Hard one time in five. The same seed gives the same answers.
inline std::vector<questions::FitHistory> SimulateAnswers(const questions::Weights& truth, int questions,
                                                          int answers, uint32_t seed, int64_t firstDay,
                                                          int spreadDays) {
    using questions::Grade;
    questions::Random random;
    random.Seed(seed);
    const auto uniform = [&] { return random.Next() / 2147483648.0; };
    const questions::Model<double> model(truth);
    std::vector<questions::FitHistory> out;
    for (int q = 0; q < questions; ++q) {
        const double u = uniform();
        Grade grade = u < 0.3 ? Grade::Again : u < 0.45 ? Grade::Hard : Grade::Good;
        int64_t day = firstDay + q % spreadDays;
        questions::ModelState<double> state = model.Initial(grade);
        questions::FitHistory h{{day, grade}};
        for (int a = 1; a < answers; ++a) {
            const double days =
                uniform() < 0.15
                    ? 0
                    : std::min(3650.0, std::max(1.0, std::round(state.stability * (0.2 + 2.8 * uniform()))));
            const bool recalled = uniform() < (days == 0 ? 0.85 : model.Recall(state.stability, days));
            grade = !recalled ? Grade::Again : uniform() < 0.2 ? Grade::Hard : Grade::Good;
            day += static_cast<int64_t>(days);
            h.push_back({day, grade});
            state = model.Next(state, days, grade);
        }
        out.push_back(std::move(h));
    }
    return out;
}
