/*
 * Advances the 64-bit state and returns its upper bits; a state of 0 yields 0, then 346.
 */
#include "questions/Random.h"

namespace questions {

int32_t Random::Next() {
    constexpr uint64_t kMultiplier = (uint64_t{346} << 32) + 20021;
    s_ = s_ * kMultiplier + 1;  // unsigned: wraps modulo 2^64
    return static_cast<int32_t>((s_ >> 32) & 0x7FFFFFFF);
}

Random& ProgramRandom() {
    static Random r;
    return r;
}

}  // namespace questions
