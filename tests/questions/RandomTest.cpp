#include "questions/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using questions::Random;

TEST(Random, SeedZeroStartsFromStateOne) {
    Random r;
    r.Seed(0);
    // 0 * m + 1 = 1: upper half 0.
    EXPECT_EQ(r.Next(), 0);
    EXPECT_EQ(r.State(), 1u);
    // 1 * m + 1 = 346 * 2^32 + 20022: upper half 346.
    EXPECT_EQ(r.Next(), 346);
    EXPECT_EQ(r.State(), (uint64_t{346} << 32) + 20022);
    EXPECT_EQ(r.Next(), 13854878);
    EXPECT_EQ(r.State(), 59506248300930351u);
    // The upper half here is 0xE0AC7788; the top bit is cleared.
    EXPECT_EQ(r.Next(), 1621890440);
    EXPECT_EQ(r.State(), 16189338436978246844u);
}

TEST(Random, TimeSeedGivesKnownSequence) {
    // Values worked out apart from this code, with arbitrary-precision arithmetic.
    Random r;
    r.Seed(1700000000);
    std::vector<int32_t> got;
    for (int i = 0; i < 5; ++i) got.push_back(r.Next());
    EXPECT_EQ(got, (std::vector<int32_t>{1936972020, 1555558704, 302468342, 1203813388, 2061280112}));
}

TEST(Random, SeedSetsOnlyTheLowerHalf) {
    Random r;
    r.Seed(0);
    for (int i = 0; i < 3; ++i) r.Next();
    r.Seed(0xFFFFFFFFu);
    EXPECT_EQ(r.State(), 0xFFFFFFFFu);
}

TEST(Random, ProgramHasOneGenerator) {
    questions::ProgramRandom().Seed(0);
    questions::ProgramRandom().Next();
    EXPECT_EQ(questions::ProgramRandom().Next(), 346);
}

}  // namespace
