#pragma once
// The memory model of Fsrs.h with its weights as a parameter, for fitting them to a learner's
// own answers. The same FSRS-6 formulas, clamps and order of operations, but without the
// 8-decimal roundings: a fit needs the loss to be smooth in the weights. Written once over the
// number type, so that the same code gives plain values (double) and values with their exact
// derivatives by every weight (Dual).
#include <array>
#include <cmath>

#include "questions/Fsrs.h"

namespace questions {

// A value with its partial derivatives by the 21 weights, carried through each operation
// (forward-mode differentiation). One pass over the answers gives the loss and its gradient
// together, exactly, where finite differences would take 22 passes and lose precision.
struct Dual {
    double v = 0;
    std::array<double, kWeightCount> d{};

    Dual() = default;
    Dual(double value) : v(value) {}  // a constant: no derivatives
    // Weight `i` itself: derivative 1 by itself, 0 by the others.
    static Dual Weight(double value, int i) {
        Dual x(value);
        x.d[i] = 1;
        return x;
    }
};

inline double Value(double x) { return x; }
inline double Value(const Dual& x) { return x.v; }

// Each result's derivatives follow from the chain rule: f(x) has f'(x) * dx.
inline Dual Scaled(const Dual& x, double value, double slope) {
    Dual r(value);
    for (int i = 0; i < kWeightCount; ++i) r.d[i] = slope * x.d[i];
    return r;
}

inline Dual operator+(const Dual& a, const Dual& b) {
    Dual r(a.v + b.v);
    for (int i = 0; i < kWeightCount; ++i) r.d[i] = a.d[i] + b.d[i];
    return r;
}
inline Dual operator-(const Dual& a, const Dual& b) {
    Dual r(a.v - b.v);
    for (int i = 0; i < kWeightCount; ++i) r.d[i] = a.d[i] - b.d[i];
    return r;
}
inline Dual operator*(const Dual& a, const Dual& b) {
    Dual r(a.v * b.v);
    for (int i = 0; i < kWeightCount; ++i) r.d[i] = a.d[i] * b.v + b.d[i] * a.v;
    return r;
}
inline Dual operator/(const Dual& a, const Dual& b) {
    const double q = a.v / b.v;
    Dual r(q);
    for (int i = 0; i < kWeightCount; ++i) r.d[i] = (a.d[i] - q * b.d[i]) / b.v;
    return r;
}
inline Dual operator-(const Dual& a) { return Scaled(a, -a.v, -1); }

// With a constant on one side, only the other side's derivatives count.
inline Dual operator+(const Dual& a, double b) {
    Dual r = a;
    r.v += b;
    return r;
}
inline Dual operator+(double a, const Dual& b) { return b + a; }
inline Dual operator-(const Dual& a, double b) { return a + -b; }
inline Dual operator-(double a, const Dual& b) { return Scaled(b, a - b.v, -1); }
inline Dual operator*(const Dual& a, double b) { return Scaled(a, a.v * b, b); }
inline Dual operator*(double a, const Dual& b) { return Scaled(b, a * b.v, a); }
inline Dual operator/(const Dual& a, double b) { return Scaled(a, a.v / b, 1 / b); }
inline Dual operator/(double a, const Dual& b) {
    const double q = a / b.v;
    return Scaled(b, q, -q / b.v);
}

inline double Exp(double x) { return std::exp(x); }
inline double Log(double x) { return std::log(x); }
inline double Pow(double x, double y) { return std::pow(x, y); }

inline Dual Exp(const Dual& x) {
    const double e = std::exp(x.v);
    return Scaled(x, e, e);
}
inline Dual Log(const Dual& x) { return Scaled(x, std::log(x.v), 1 / x.v); }
// Only for x > 0, as every power in the model is.
inline Dual Pow(const Dual& x, const Dual& y) {
    const double p = std::pow(x.v, y.v);
    const double byX = p * y.v / x.v, byY = p * std::log(x.v);
    Dual r(p);
    for (int i = 0; i < kWeightCount; ++i) r.d[i] = byX * x.d[i] + byY * y.d[i];
    return r;
}

// The model's clamps: a value clamped to a bound is that constant, whose derivative is 0.
template <class T>
T Clamp(const T& x, double low, double high) {
    if (Value(x) < low) return T(low);
    if (Value(x) > high) return T(high);
    return x;
}
template <class T>
T Min(const T& a, const T& b) {
    return Value(b) < Value(a) ? b : a;
}

template <class T>
struct ModelState {
    T stability;
    T difficulty;
};

template <class T>
class Model {
public:
    using Params = std::array<T, kWeightCount>;

    explicit Model(const Params& w)
        : w_(w),
          decay_(-w[20]),
          // Recall is 0.9 after `stability` days: (1 + factor)^decay = 0.9.
          factor_(Exp(std::log(0.9) / decay_) - 1.0),
          easyDifficulty_(InitDifficulty(4)) {}

    // The forgetting curve: the chance of recall `days` (0 or more) after the last answer.
    T Recall(const T& stability, double days) const { return Recall(stability, days, factor_, decay_); }
    // The same curve for a stability that is not the model's own (a first answer's, being
    // searched for).
    static T Recall(const T& stability, double days, const T& factor, const T& decay) {
        return Pow(1.0 + factor * days / stability, decay);
    }

    ModelState<T> Initial(Grade grade) const {
        const int g = static_cast<int>(grade);
        return {Clamp(w_[g - 1], kMinStability, kMaxStability),
                Clamp(InitDifficulty(g), kMinDifficulty, kMaxDifficulty)};
    }

    // The state after an answer `days` after the one before (0: the same day).
    ModelState<T> Next(const ModelState<T>& s, double days, Grade grade) const {
        const double g = static_cast<int>(grade);
        T next;
        if (days <= 0) {
            next = ShortTermStability(s.stability, g);
        } else if (grade == Grade::Again) {
            const T r = Recall(s.stability, days);
            // A lapse never leaves the stability above what a same-day miss would.
            const T ceiling = s.stability / Exp(w_[17] * w_[18]);
            next = Min(Clamp(ceiling, kMinStability, kMaxStability),
                       ForgetStability(s.difficulty, s.stability, r));
        } else {
            next = RecallStability(s.difficulty, s.stability, Recall(s.stability, days), g);
        }
        return {next, NextDifficulty(s.difficulty, g)};
    }

    const T& Factor() const { return factor_; }
    const T& Decay() const { return decay_; }

private:
    T InitDifficulty(double g) const { return w_[4] - Exp((g - 1) * w_[5]) + 1.0; }

    T NextDifficulty(const T& d, double g) const {
        const T delta = -(g - 3) * w_[6];
        // Linear damping: the change shrinks as the difficulty nears 10.
        const T next = d + delta * (10.0 - d) / 9.0;
        // Mean reversion towards a first Easy answer's difficulty.
        const T reverted = w_[7] * easyDifficulty_ + (1.0 - w_[7]) * next;
        return Clamp(reverted, kMinDifficulty, kMaxDifficulty);
    }

    T RecallStability(const T& d, const T& s, const T& r, double g) const {
        T growth = Exp(w_[8]) * (11.0 - d) * Pow(s, -w_[9]) * (Exp((1.0 - r) * w_[10]) - 1.0);
        if (g == 2) growth = growth * w_[15];  // Hard
        if (g == 4) growth = growth * w_[16];  // Easy
        return Clamp(s * (1.0 + growth), kMinStability, kMaxStability);
    }

    T ForgetStability(const T& d, const T& s, const T& r) const {
        const T v = w_[11] * Pow(d, -w_[12]) * (Pow(s + 1.0, w_[13]) - 1.0) * Exp((1.0 - r) * w_[14]);
        return Clamp(v, kMinStability, kMaxStability);
    }

    T ShortTermStability(const T& s, double g) const {
        T increase = Pow(s, -w_[19]) * Exp(w_[17] * (g - 3 + w_[18]));
        // A correct answer never lowers the stability, even late in a day of many answers.
        if (g >= 2 && Value(increase) < 1) increase = T(1.0);
        return Clamp(s * increase, kMinStability, kMaxStability);
    }

    Params w_;
    T decay_;
    T factor_;
    T easyDifficulty_;
};

}  // namespace questions
