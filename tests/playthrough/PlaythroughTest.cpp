// The game played from its start: the logos, the menu and every level one after another, back
// to the main menu that level 3's exit leads to.

#include "tests/playthrough/ArenaRoute.h"
#include "tests/playthrough/LaserRoute.h"
#include "tests/playthrough/Level3Route.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace
{

using namespace playthrough;

class Playthrough : public Level3Bot
{
};

TEST_F(Playthrough, FromTheLogosThroughEveryLevelBackToTheMainMenu)
{
    ASSERT_NO_FATAL_FAILURE(StartANewGame());
    ASSERT_NO_FATAL_FAILURE(Play(kLevel1));
    ASSERT_NO_FATAL_FAILURE(Play(kLevel2));
    ASSERT_NO_FATAL_FAILURE(Play(kArena));
    ASSERT_NO_FATAL_FAILURE(Play(kLaserLevel));
    ASSERT_NO_FATAL_FAILURE(Play(kLevel3));
    EXPECT_TRUE(InScene("FinalMainMenu.scn")) << GetSceneName();
    std::printf("playthrough: the tank was put down at its next point %d time(s) in all\n", Placed);
    RecordProperty("TankPutDown", Placed);
}

} // namespace
