// The factory level on the OpenGL back end: at its start (the tank in the yard, facing the first
// gate down the walled yard) and at the first fight (the wave in front of the tank, shells on
// their way). Needs a display (the test run uses Xvfb) and skips without one. The read-backs go to
// TestOutput/level3_start.png and TestOutput/level3_fight.png.

#include "engine/app/Engine.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "game/levels/StandardLvlMgr.h"
#include "game/levels/level3/Lvl3_LevelMgr.h"
#include "tests/game/levels/LevelSceneGl.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class Level3Gl : public qwtest::LevelSceneGl
{
protected:
    Level3Gl() : LevelSceneGl("Level 3 test", "level3.scn") {}
};

TEST_F(Level3Gl, TheYardAtTheStartAndTheFirstFight)
{
    EXPECT_EQ(Printed.find("Cannot load"), std::string::npos) << Printed;
    const platform::Image start = qwtest::ReadBackAndSave("level3_start");
    ASSERT_GT(start.Width, 0);
    EXPECT_GT(Brightness(start), 30.0f);
    Transform* tank = FindGameObject("TankPlayer")->GetTransform();
    EXPECT_TRUE(InFrame(tank->GetWorldPosition() + Vec3(0.0f, 1.2f, 0.0f), start)) << "the tank in view";
    EXPECT_TRUE(InFrame(FindGameObject("NoEntryGate_Door")->GetTransform()->GetWorldPosition(), start))
        << "the first gate ahead";

    // Into volume 1: the wave comes, and the gun fires at it.
    tank->SetWorldPosition({0.0f, 0.0f, 5.0f});
    tank->Dirty = 1;
    Frames(40);
    Window.Input->Mouse.Buttons[0] = 0x80;
    Frames(12);
    const platform::Image fight = qwtest::ReadBackAndSave("level3_fight");
    Window.Input->Mouse.Buttons[0] = 0;
    ASSERT_GT(fight.Width, 0);
    EXPECT_GT(Brightness(fight), 30.0f);
    int seen = 0;
    for (GameObject* fish : {FindGameObject("FishTank")})
        seen += fish && InFrame(fish->GetTransform()->GetWorldPosition(), fight);
    EXPECT_EQ(seen, 1) << "a fish tank of the wave in view";
}

} // namespace
