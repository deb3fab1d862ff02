// A new player's runs: every level from its own start, five times over five seeds, played by the
// bot with a new player's handicaps (it answers an enemy 0.4 s after the enemy comes into range,
// its aim is a few degrees off, and a tank that cannot get on is stuck, never put down), and the
// wins counted per level. Each seed draws the aim's errors, the game's random source and, in the
// arena, the map.
//
// The routes follow what the screen tells where the level tells it:
//   level1: the briefing names the plate by the gate and its target and sends the tank north
//           along the sand path to the lit arch past the laser fence; the quest log says to go
//           to the gate. The swing towards the checkpoint at (8, 52) is the route's own, and the
//           bot drives through the laser fence without watching its lamp, as the radio asks.
//   level2: the briefing and the radio tell the plate and target of each door; the rooms lie
//           one behind the other and the quest log says to go on to the next door each time.
//   arena:  the briefing tells the stand half way and the red arch; the bot reads the whole map
//           as laid, where a player sees only the pieces near the tank (the map is one chain,
//           so the way is the same).
//   laserlevel, level3, bosslevel tell nothing on screen: the laser level's corner out of the
//           beam's reach, the factory's plates, doors and lift and the distance kept from the
//           boss are the routes' own knowledge.

#include "tests/playthrough/ArenaRoute.h"
#include "tests/playthrough/BossRoute.h"
#include "tests/playthrough/LaserRoute.h"
#include "tests/playthrough/Level3Route.h"

#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace
{

using namespace playthrough;

constexpr unsigned kSeeds[] = {1u, 2u, 3u, 4u, 5u};
constexpr int kGoal = 4;

// Every level is won in kGoal of the seeds or more; the test holds each to that.
struct NewPlayerLevel
{
    const char* Scene;
};

void PrintTo(const NewPlayerLevel& level, std::ostream* out)
{
    *out << level.Scene;
}

class NewPlayer : public BossRunBot, public testing::WithParamInterface<NewPlayerLevel>
{
protected:
    NewPlayer()
    {
        StartScene = GetParam().Scene;
        Player = NewPlayerHandicaps(kSeeds[0]);
    }

    void SetUp() override
    {
        BossRunBot::SetUp();
        if (StartScene == kArena.Scene)
            DrawArenaFrom(Player.Seed);
    }

    // The boss level: through the entrance, the fight, and the ending its death leads to.
    LevelOutcome PlayTheBossLevel()
    {
        Failure.clear();
        PlayingScene = "bosslevel.scn";
        PlayStartFrame = Frame;
        const bool won = TryEnteringTheArena() && TryFightingTheBoss() && StepUntilScene("ending.scn", 1500);
        PlayingScene.clear();
        if (!won && Failure.empty())
            Failure = "the boss's death never led to the ending";
        return {won, won ? "" : Failure};
    }

    LevelOutcome PlayFromTheStart()
    {
        const std::string scene = StartScene;
        if (scene == "bosslevel.scn")
            return PlayTheBossLevel();
        for (const LevelRoute* route : {&kLevel1, &kLevel2, &kArena, &kLaserLevel, &kLevel3})
            if (scene == route->Scene)
                return TryLevel(*route);
        return {false, "no route for " + scene};
    }
};

TEST_P(NewPlayer, WinsTheLevelFromItsStartInMostSeeds)
{
#if defined(__SANITIZE_ADDRESS__)
    // Thirty levels' play tell nothing more under the sanitizers than the playthroughs do.
    GTEST_SKIP() << "the plain run counts the wins";
#endif
    int wins = 0;
    for (size_t i = 0; i < std::size(kSeeds); ++i)
    {
        if (i > 0)
        {
            TearDown();
            Player = NewPlayerHandicaps(kSeeds[i]);
            ASSERT_NO_FATAL_FAILURE(SetUp());
        }
        const auto start = std::chrono::steady_clock::now();
        const int firstFrame = Frame;
        const LevelOutcome outcome = PlayFromTheStart();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        wins += outcome.Won;
        std::printf("newplayer: %s seed %u: %s in %.0f s of play (%.1f s to run): %s\n", GetParam().Scene, kSeeds[i],
                    outcome.Won ? "won" : "lost", (Frame - firstFrame) * StepSeconds, seconds,
                    outcome.Won ? HitsText().c_str() : outcome.Why.c_str());
        EXPECT_EQ(Placed, 0) << "a new player is never put down";
    }
    std::printf("newplayer: %s: %d of %zu won\n", GetParam().Scene, wins, std::size(kSeeds));
    RecordProperty("Wins", wins);
    EXPECT_GE(wins, kGoal) << GetParam().Scene;
}

INSTANTIATE_TEST_SUITE_P(Levels, NewPlayer,
                         testing::Values(NewPlayerLevel{"level1.scn"}, NewPlayerLevel{"level2.scn"}, NewPlayerLevel{"arena.scn"},
                                         NewPlayerLevel{"laserlevel.scn"}, NewPlayerLevel{"level3.scn"},
                                         NewPlayerLevel{"bosslevel.scn"}),
                         [](const testing::TestParamInfo<NewPlayerLevel>& info)
                         {
                             std::string name = info.param.Scene;
                             return name.substr(0, name.find('.'));
                         });

} // namespace
