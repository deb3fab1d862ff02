// Every level played from its own start by the route bot while the watch notes when each enemy
// first comes into the camera's view and when it first hits the tank: no enemy may hit sooner
// than two seconds after it was first on screen, nor before it was ever seen. In the isometric
// levels the bot answers an enemy only once the screen has shown it that long, so every enemy
// has its chance to hit first.

#include "tests/playthrough/ArenaRoute.h"
#include "tests/playthrough/BossRoute.h"
#include "tests/playthrough/FairFightWatch.h"
#include "tests/playthrough/LaserRoute.h"
#include "tests/playthrough/Level3Route.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace
{

using namespace playthrough;

const LevelRoute* const kFairFightRoutes[] = {&kLevel1, &kLevel2, &kArena, &kLaserLevel, &kLevel3};

class FairFights : public FairFightWatch<Level3Bot>, public testing::WithParamInterface<const LevelRoute*>
{
protected:
    FairFights() { StartScene = GetParam()->Scene; }
};

TEST_P(FairFights, NoEnemyHitsTheTankWithinTwoSecondsOfComingOnScreen)
{
    const LevelRoute& route = *GetParam();
    StartWatching();
    // A run that ends early still tells of the fights it met.
    Play(route);
    EXPECT_EQ(UnfairFights(route.Scene), "");
}

std::string LevelName(const testing::TestParamInfo<const LevelRoute*>& info)
{
    const std::string scene = info.param->Scene;
    return scene.substr(0, scene.find('.'));
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, FairFights, testing::ValuesIn(kFairFightRoutes), LevelName);

// The arena lays a new map at every start: its ambushes over the maps of several draws.
class ArenaFairFights : public FairFightWatch<Level3Bot>, public testing::WithParamInterface<unsigned>
{
protected:
    ArenaFairFights() { StartScene = kArena.Scene; }

    void SetUp() override
    {
        FairFightWatch<Level3Bot>::SetUp();
        DrawArenaFrom(GetParam());
    }
};

TEST_P(ArenaFairFights, NoEnemyHitsTheTankWithinTwoSecondsOfComingOnScreen)
{
    StartWatching();
    Play(kArena);
    EXPECT_EQ(UnfairFights(kArena.Scene), "") << "seed " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Draws, ArenaFairFights, testing::Values(1u, 7u, 109u, 142u, 2026u));

class BossFairFight : public FairFightWatch<BossRunBot>
{
protected:
    BossFairFight() { StartScene = "bosslevel.scn"; }
};

TEST_F(BossFairFight, NoHeliSharkHitsTheTankWithinTwoSecondsOfComingOnScreen)
{
    StartWatching();
    EnterTheArena();
    if (!HasFatalFailure())
        FightTheBoss();
    EXPECT_EQ(UnfairFights("bosslevel.scn"), "");
}

} // namespace
