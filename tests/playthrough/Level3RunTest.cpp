// The factory played by the bot from its first frame to the main menu it ends in.

#include "tests/playthrough/Level3Route.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace
{

using namespace playthrough;

class Level3Run : public Level3Bot
{
protected:
    Level3Run() { StartScene = kLevel3.Scene; }
};

TEST_F(Level3Run, TheBotWinsTheFactoryIntoTheMainMenu)
{
    ASSERT_NO_FATAL_FAILURE(Play(kLevel3));
    std::printf("playthrough: level 3: the tank was put down at its next point %d time(s)\n", Placed);
    RecordProperty("TankPutDown", Placed);
}

} // namespace
