// The laser level on the OpenGL back end: at its start (the tank before the room, the first gate
// and the tower ahead) and once the tank has driven in (the gate tops up, the tower's beam
// sweeping the room). Needs a display (the test run uses Xvfb) and skips without one. The
// read-backs go to TestOutput/laserlevel_start.png and TestOutput/laserlevel_tower.png.

#include "engine/app/Engine.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "game/enemies/hazards/LaserTowerMain.h"
#include "tests/game/levels/LevelSceneGl.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class LaserLevelGl : public qwtest::LevelSceneGl
{
protected:
    LaserLevelGl() : LevelSceneGl("Laser level test", "laserlevel.scn") {}
};

TEST_F(LaserLevelGl, TheRoomAtTheStartAndTheTowerSpinning)
{
    EXPECT_EQ(Printed.find("Cannot load"), std::string::npos) << Printed;
    const platform::Image start = qwtest::ReadBackAndSave("laserlevel_start");
    ASSERT_GT(start.Width, 0);
    EXPECT_GT(Brightness(start), 30.0f);
    Transform* tank = FindGameObject("TankPlayer")->GetTransform();
    EXPECT_TRUE(InFrame(tank->GetWorldPosition() + Vec3(0.0f, 1.2f, 0.0f), start)) << "the tank in view";
    EXPECT_TRUE(InFrame(FindGameObject("EH_LaserTower_MkX")->GetTransform()->GetWorldPosition(), start))
        << "the tower ahead";

    // Into the entrance: the tops lift over about five seconds and the tower starts.
    tank->SetWorldPosition({0.0f, 0.0f, -31.0f});
    tank->Dirty = 1;
    const LaserTowerMain* tower = FindGameObject("EH_LaserTower_MkX")->Get<LaserTowerMain>();
    ASSERT_NE(tower, nullptr);
    for (int i = 0; i < 500 && tower->State != LaserTowerState::Spinning; ++i)
        Frames(1);
    ASSERT_EQ(tower->State, LaserTowerState::Spinning);
    Frames(40);
    const platform::Image spinning = qwtest::ReadBackAndSave("laserlevel_tower");
    ASSERT_GT(spinning.Width, 0);
    EXPECT_GT(Brightness(spinning), 30.0f);
}

} // namespace
