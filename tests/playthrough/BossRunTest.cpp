// The second run: from the logos and the menu into the shore, where the yard's coins buy the road
// to the boss; the shore's win leads to the boss level, where the tank drives through the arena's
// entrance, fights the boss with the free-aim tank until it falls, and the ending's credits lead
// back to the main menu.

#include "tests/playthrough/BossRoute.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace
{

using namespace playthrough;

class BossRun : public BossRunBot
{
};

TEST_F(BossRun, FromTheLogosThroughTheShoreAndItsBossRoadToTheBossTheEndingAndTheMenu)
{
    ASSERT_NO_FATAL_FAILURE(StartANewGame());
    ASSERT_NO_FATAL_FAILURE(PlayLevel1ThroughTheBossStand());
    ASSERT_NO_FATAL_FAILURE(EnterTheArena());
    ASSERT_NO_FATAL_FAILURE(FightTheBoss());
    ASSERT_NO_FATAL_FAILURE(WatchTheEnding());
    std::printf("playthrough: the boss run put the tank down at its next point %d time(s) in all\n", Placed);
    RecordProperty("TankPutDown", Placed);
}

} // namespace
