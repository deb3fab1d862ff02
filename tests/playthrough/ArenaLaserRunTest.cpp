// The arena and the laser level played as a player would: each from its own start to the scene its
// win leads to, the arena over maps of several draws, and the two after level 2 in one run.

#include "engine/platform/system/Random.h"
#include "game/levels/laser/LaserEvent.h"
#include "tests/playthrough/ArenaRoute.h"
#include "tests/playthrough/LaserRoute.h"
#include "tests/playthrough/PlaythroughBot.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace
{

using namespace playthrough;

std::string MapText(const std::vector<ArenaPiece>& pieces)
{
    std::string text;
    for (const ArenaPiece& p : pieces)
        text += p.Name + "(" + std::to_string(int(p.X)) + "," + std::to_string(int(p.Z)) + ") ";
    return text;
}

class ArenaLaserRun : public PlaythroughBot
{
protected:
    // The arena from its first frame to the laser level, the map it laid printed.
    void PlayArena()
    {
        ASSERT_TRUE(StepUntilScene(kArena.Scene, 900)) << GetSceneName();
        for (int i = 0; i < 30 && ArenaPieces().empty(); ++i)
            Step();
        const std::vector<ArenaPiece> pieces = ArenaPieces();
        ASSERT_FALSE(pieces.empty()) << "the arena laid no map";
        std::printf("playthrough: arena.scn laid %zu pieces: %s\n", pieces.size(), MapText(pieces).c_str());
        ASSERT_NO_FATAL_FAILURE(Play(kArena));
    }

    // The laser level to level 3; how much health the beam took, printed.
    void PlayLaserLevel()
    {
        ASSERT_TRUE(StepUntilScene(kLaserLevel.Scene, 900)) << GetSceneName();
        for (int i = 0; i < 300 && LaserTankHealth() < 0; ++i)
            Step();
        const int health = LaserTankHealth();
        ASSERT_GT(health, 0);
        LaserHealthHeld() = health;
        ASSERT_NO_FATAL_FAILURE(Play(kLaserLevel));
        BeamLoss = health - LaserHealthHeld();
        std::printf("playthrough: laserlevel.scn: the beam took %d health of %d\n", BeamLoss, health);
    }

    int BeamLoss = 0;
};

class ArenaFromItsStart : public ArenaLaserRun
{
protected:
    ArenaFromItsStart() { StartScene = "arena.scn"; }
};

// The map the clock gives, as in the game.
TEST_F(ArenaFromItsStart, TheTankFollowsTheMapItFindsThroughTheShopToTheArch)
{
    ASSERT_NO_FATAL_FAILURE(PlayArena());
    std::printf("playthrough: the tank was put down at its next point %d time(s)\n", Placed);
    RecordProperty("TankPutDown", Placed);
}

class ArenaOfSeed : public ArenaLaserRun, public testing::WithParamInterface<unsigned>
{
protected:
    ArenaOfSeed() { StartScene = "arena.scn"; }

    void SetUp() override
    {
        PlaythroughBot::SetUp();
        DrawArenaFrom(GetParam());
    }
};

TEST_P(ArenaOfSeed, TheRouteReadOffTheMapWins)
{
    ASSERT_NO_FATAL_FAILURE(PlayArena());
    std::printf("playthrough: seed %u: the tank was put down %d time(s)\n", GetParam(), Placed);
    RecordProperty("TankPutDown", Placed);
}

INSTANTIATE_TEST_SUITE_P(Draws, ArenaOfSeed, testing::Values(45u, 1u, 7u, 109u, 142u, 2026u));

class LaserLevelFromItsStart : public ArenaLaserRun
{
protected:
    LaserLevelFromItsStart() { StartScene = "laserlevel.scn"; }
};

TEST_F(LaserLevelFromItsStart, TheGatesLiftTheTankHoldsOutOfTheBeamAndWinsIntoLevel3)
{
    ASSERT_NO_FATAL_FAILURE(PlayLaserLevel());
    EXPECT_EQ(BeamLoss, 0) << "the route keeps out of the beam's reach";
    std::printf("playthrough: the tank was put down at its next point %d time(s)\n", Placed);
    RecordProperty("TankPutDown", Placed);
}

class ChainFromLevel2 : public ArenaLaserRun
{
protected:
    ChainFromLevel2() { StartScene = "level2.scn"; }
};

TEST_F(ChainFromLevel2, TheCompoundTheArenaAndTheLaserLevelInOneRun)
{
    ASSERT_NO_FATAL_FAILURE(Play(kLevel2));
    ASSERT_NO_FATAL_FAILURE(PlayArena());
    ASSERT_NO_FATAL_FAILURE(PlayLaserLevel());
    std::printf("playthrough: the tank was put down at its next point %d time(s) in all\n", Placed);
    RecordProperty("TankPutDown", Placed);
}

} // namespace
