#include <gtest/gtest.h>

#include "engine/platform/system/Random.h"

TEST(GameRand, FollowsTheFifteenBitGeneratorTheFormulasWereTunedWith)
{
    // The first values of seed 1 and seed 7, worked out by hand from state*214013+2531011.
    platform::GameSRand(1);
    const int seed1[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int expected : seed1)
        EXPECT_EQ(platform::GameRand(), expected);
    platform::GameSRand(7);
    EXPECT_EQ(platform::GameRand(), 61);
    EXPECT_EQ(platform::GameRand(), 17422);
    for (int i = 0; i < 100000; ++i)
    {
        int v = platform::GameRand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, platform::kGameRandMax);
    }
}
