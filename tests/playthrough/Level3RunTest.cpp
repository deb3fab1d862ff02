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
    void SetUp() override
    {
        // As the bot's own set-up, but straight into the factory rather than from the logos.
        CheckPointSystem::FirstStart = false;
        FirstScene = std::string("Assets\\Scenes\\") + kLevel3.Scene;
        ScenarioHarness::SetUp();
        platform::SetGameRandSource(nullptr);
        platform::GameSRand(45u);
    }
};

TEST_F(Level3Run, TheBotWinsTheFactoryIntoTheMainMenu)
{
    ASSERT_NO_FATAL_FAILURE(Play(kLevel3));
    std::printf("playthrough: level 3: the tank was put down at its next point %d time(s)\n", Placed);
    RecordProperty("TankPutDown", Placed);
}

} // namespace
