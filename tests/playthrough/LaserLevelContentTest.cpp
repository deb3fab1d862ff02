// The laser level as a player meets it, driven with the keys: the beam sweeps at hull height and
// costs a tank in its reach health, the hold-out counts only once the tank is in the room, and
// the wall beside a gate and the room's side walls hold the tank.

#include "game/levels/laser/LaserEvent.h"
#include "game/rules/LevelEvent.h"
#include "tests/playthrough/LaserRoute.h"
#include "tests/playthrough/PlaythroughBot.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace
{

using namespace playthrough;

class LaserLevelContent : public PlaythroughBot
{
protected:
    LaserLevelContent() { StartScene = "laserlevel.scn"; }

    void SetUp() override
    {
        PlaythroughBot::SetUp();
        for (int i = 0; i < 300 && LaserTankHealth() < 0; ++i)
            Step();
        PlayingScene = "laserlevel.scn";
    }

    // Holds the keys towards the point for the time, as DriveTo does but without putting the
    // tank down; the farthest north the tank got.
    float DriveFor(float x, float z, float seconds)
    {
        float north = -1e30f;
        for (int i = 0; i < int(seconds / StepSeconds) && Tank(); ++i)
        {
            const Vec3 at = Tank()->GetWorldPosition();
            north = std::max(north, at.z);
            const Vec3 to{x - at.x, 0.0f, z - at.z};
            if (to.x * to.x + to.z * to.z < kArriveRadius * kArriveRadius)
                Release();
            else
                SteerTowards(Flat(to));
            Step();
        }
        Release();
        return north;
    }

    // In through the first gate as the route goes.
    void DriveIn()
    {
        ASSERT_TRUE(DriveTo({0, -30}));
        ASSERT_TRUE(WaitAt({.X = 0, .Z = -30, .Kind = Action::Wait, .Seconds = 10.0f, .Until = &LaserGatesClear}));
        ASSERT_TRUE(DriveTo({0, -20}));
    }

    bool Won() const { return Heard(LEVEL_EVENT_END, "LaserLevelWon"); }
};

TEST_F(LaserLevelContent, TheBeamCostsATankParkedInItsReachHealthAtEachPass)
{
    ASSERT_NO_FATAL_FAILURE(DriveIn());
    DriveFor(0, -8, 3.0f);
    const auto* event = Find<LaserEvent>("LaserEvent_MkII");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->Phase, LaserEventPhase::Done) << "the tower spins once the gates are up";
    const int before = LaserTankHealth();
    // A turn at 45 degrees a second is 8 seconds; the beam runs both ways from the tower, so a
    // parked tank is passed twice a turn.
    DriveFor(0, -8, 8.5f);
    const int lost = before - LaserTankHealth();
    EXPECT_GE(lost, 5) << "the beam sweeps over the tank";
    EXPECT_EQ(lost % 5, 0) << "a pass costs the beam's damage once";
    EXPECT_LE(lost, 15);
    ASSERT_EQ(Placed, 0);
}

TEST_F(LaserLevelContent, WaitingOutsideWinsNothingTheHoldOutCountsFromTheRoom)
{
    // Longer than the hold-out, before the entrance.
    DriveFor(0, -40, 45.0f);
    EXPECT_FALSE(Won());
    EXPECT_TRUE(InScene("laserlevel.scn"));
    ASSERT_NO_FATAL_FAILURE(DriveIn());
    const int entered = Frame;
    for (int i = 0; i < 2500 && !Won(); ++i)
        Step();
    ASSERT_TRUE(Won());
    EXPECT_NEAR((FrameOf(LEVEL_EVENT_END, "LaserLevelWon") - entered) * StepSeconds, 40.0, 1.5);
    ASSERT_EQ(Placed, 0);
}

TEST_F(LaserLevelContent, TheWallBesideTheShutGateHoldsTheTank)
{
    // Beside the entrance, so the gates stay shut, then north into the wall beside the first gate.
    ASSERT_TRUE(DriveTo({14, -38}));
    const float north = DriveFor(14, 0, 5.0f);
    EXPECT_LT(north, -24.0f) << "the tank drove through the wall beside the gate";
    const auto* event = Find<LaserEvent>("LaserEvent_MkII");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->Phase, LaserEventPhase::Idle);
    EXPECT_EQ(Placed, 0);
}

TEST_F(LaserLevelContent, TheRoomsSideWallHoldsTheTankOutside)
{
    // Round the south-west corner, clear of the entrance, then east into the west wall.
    ASSERT_TRUE(DriveTo({-14, -40}));
    ASSERT_TRUE(DriveTo({-32, -34}));
    ASSERT_TRUE(DriveTo({-32, -10}));
    const float x0 = Tank()->GetWorldPosition().x;
    EXPECT_LT(x0, -24.0f) << "outside the room the tank is free";
    DriveFor(0, -10, 4.0f);
    EXPECT_LT(Tank()->GetWorldPosition().x, -24.0f) << "the tank drove through the room's west wall";
    EXPECT_EQ(Placed, 0);
}

} // namespace
