// The game played from its start: the logos, the menu and the levels one after another.

#include "tests/playthrough/PlaythroughBot.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace
{

using namespace playthrough;

class Playthrough : public PlaythroughBot
{
};

TEST_F(Playthrough, FromTheLogosThroughTheMenuToTheWinsOfTheShoreAndTheCompound)
{
    ASSERT_NO_FATAL_FAILURE(StartANewGame());
    ASSERT_NO_FATAL_FAILURE(Play(kLevel1));
    ASSERT_NO_FATAL_FAILURE(Play(kLevel2));
    std::printf("playthrough: the tank was put down at its next point %d time(s) in all\n", Placed);
    RecordProperty("TankPutDown", Placed);
}

} // namespace
