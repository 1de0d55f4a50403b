#pragma once
// The program's one random generator: 64-bit linear congruential,
// s = s * (346 * 2^32 + 20021) + 1, value = upper 32 bits of s with the top bit cleared.
#include <cstdint>

namespace questions {

class Random {
public:
    void Seed(uint32_t x) { s_ = x; }
    // Next value in 0 .. 2^31 - 1.
    int32_t Next();
    uint64_t State() const { return s_; }

private:
    uint64_t s_ = 0;
};

Random& ProgramRandom();

}  // namespace questions
