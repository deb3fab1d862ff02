#include "game/enemies/EnemyDropRule.h"

#include "engine/platform/system/Random.h"
#include "tests/support/EnemyFixture.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace
{

using EnemyDropRuleTest = qwtest::EnemyFixture;

std::string NameOf(const char* drop)
{
    return drop ? drop : "nothing";
}

// Exact draws: r = draw / 32767 against 0.1 + (difficulty - 1) and 0.9, both inclusive; the
// second draw, % 4, picks the temporary drop and is made only for one.
TEST_F(EnemyDropRuleTest, DrawsPickTheDropAtTheThresholds)
{
    struct Case
    {
        float Difficulty;
        std::vector<int> Draws;
        const char* Want;
    } cases[] = {
        {1.0f, {0, 0}, "Drop_Temp_Shield"},
        {1.0f, {0, 1}, "Drop_Temp_Fire"},
        {1.0f, {0, 6}, "Drop_Temp_Zelnnon"},
        {1.0f, {3276, 3}, "Drop_HS_MkIII"},
        {1.0f, {3277}, "Drop_CoinMagnet"},
        {1.0f, {29490}, "Drop_CoinMagnet"},
        {1.0f, {29491}, nullptr},
        {1.0f, {32767}, nullptr},
        {1.5f, {19660, 4}, "Drop_Temp_Shield"},
        {1.5f, {19661}, "Drop_CoinMagnet"},
        {1.9f, {32767, 5}, "Drop_Temp_Fire"},
        {1.9f, {29491, 2}, "Drop_Temp_Zelnnon"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.Difficulty) + " " + std::to_string(c.Draws[0]));
        SetDifficulty(c.Difficulty);
        const int taken = TakenDraws();
        for (int v : c.Draws)
            QueueDraws({v});
        EXPECT_EQ(NameOf(EnemyDropRule::Choose()), NameOf(c.Want));
        EXPECT_EQ(TakenDraws() - taken, static_cast<int>(c.Draws.size()));
    }
}

// Over one fixed run of the game's generator: at difficulty 1.0 about a tenth temporary drops
// (the four alike), four fifths coin magnets and a tenth nothing; halfway up the temporary drops
// take the coin magnets' place; at 1.9 every death drops a temporary pick-up.
TEST_F(EnemyDropRuleTest, SharesFollowTheDifficulty)
{
    struct Case
    {
        float Difficulty;
        double Temporary, Magnet, Nothing;
    } cases[] = {{1.0f, 0.10, 0.80, 0.10}, {1.45f, 0.55, 0.35, 0.10}, {1.9f, 1.0, 0.0, 0.0}};
    platform::SetGameRandSource(nullptr);
    constexpr int Deaths = 8000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Difficulty);
        SetDifficulty(c.Difficulty);
        platform::GameSRand(20261226);
        std::map<std::string, int> counts;
        for (int i = 0; i < Deaths; ++i)
            ++counts[NameOf(EnemyDropRule::Choose())];
        int temporary = 0;
        for (const char* name : EnemyDropRule::TemporaryDrops)
        {
            temporary += counts[name];
            EXPECT_NEAR(counts[name], c.Temporary * Deaths / 4, 0.01 * Deaths + 1) << name;
        }
        EXPECT_NEAR(temporary, c.Temporary * Deaths, 0.015 * Deaths);
        EXPECT_NEAR(counts["Drop_CoinMagnet"], c.Magnet * Deaths, 0.015 * Deaths);
        EXPECT_NEAR(counts["nothing"], c.Nothing * Deaths, 0.015 * Deaths);
        if (c.Difficulty == 1.9f)
        {
            EXPECT_EQ(temporary, Deaths) << "not one death without a temporary drop";
        }
    }
}

} // namespace
