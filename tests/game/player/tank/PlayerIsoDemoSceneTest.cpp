#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Quaternion.h"
#include "game/rules/PlayerEvents.h"
#include "game/player/tank/TankControllerIso.h"
#include "game/player/tank/TankDestruction.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/ScenarioHarness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class PlayerIsoDemoScene : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        FirstScene = "Assets\\Scenes\\player_iso_demo.scn";
        StepSeconds = 0.025;
        ScenarioHarness::SetUp();
        // The level's colliding layers, as the level manager will declare them.
        for (auto [a, b] : {std::pair{0, 3}, {1, 3}, {3, 5}, {4, 1}, {4, 7}})
            engine->Collisions.SetLayerPair(a, b);
        Recorder.Listen(PlayerEventType::KeyOf(PLAYER_DEAD));
        for (int i = 0; i < 20000; ++i)
            QueueDraws({(i * 7919) % 32768});
    }
    qwtest::EventRecorder Recorder{&Frame};
};

// The names the tank looks for are where it looks for them, and the camera carries pitch only
// (the drive rule steers by the camera's own rotation; the view's yaw belongs on the rig).
TEST_F(PlayerIsoDemoScene, TheTankTreeHasItsNamedPartsAndAPitchOnlyCamera)
{
    Step();
    for (const char* name :
         {"TankPlayer", "PlayerTankHull", "PlayerTankHullXPivot", "Hull", "PlayerTankTurret", "PlayerTankGun",
          "PlayerTankProjSpawnPoint", "GunEmplacSys", "PlayerTankCam", "CollPt1", "CollPt2", "CollPt3", "CollPt4",
          "InvulShieldAnim", "muzzleflash1", "muzzleflash2", "TankSfxDamage"})
        EXPECT_EQ(CountLive(name), 1) << name;
    const TankControllerIso* tank = Find<TankControllerIso>("TankPlayer");
    ASSERT_NE(tank, nullptr);
    for (const CompHandle<Transform>& probe : tank->Probes)
        EXPECT_TRUE(probe.IsValid());
    EXPECT_TRUE(tank->MuzzlePoint.IsValid());
    EXPECT_TRUE(tank->Shake.IsValid());
    EXPECT_TRUE(tank->Shield.IsValid());
    EXPECT_TRUE(tank->Destruction.IsValid());
    EXPECT_TRUE(tank->DamageAudio.IsValid());
    EXPECT_TRUE(tank->MuzzleFlashes[0].IsValid() && tank->MuzzleFlashes[1].IsValid());
    EXPECT_EQ(FindGameObject("TankPlayer")->GetCollision3D()->MaskLayer, 3);
    const Quaternion camera = FindGameObject("PlayerTankCam")->GetTransform()->Rotation;
    EXPECT_NEAR(camera.y, 0.0f, 1e-6f);
    EXPECT_NEAR(camera.z, 0.0f, 1e-6f);
    // The muzzle flashes and the shield are no direct children of the tank, which cinematics
    // switch on as a whole.
    const Transform* root = FindGameObject("TankPlayer")->GetTransform();
    for (int32_t i = 0; i < static_cast<int32_t>(root->GetChildren().size()); ++i)
    {
        const std::string& name = root->GetChild(i)->GetOwner()->GetName();
        EXPECT_NE(name, "InvulShieldAnim");
        EXPECT_NE(name, "muzzleflash1");
    }
}

// Driven onto the hazard the tank takes a hit about every 3 s; the third spawns "ExplosionMush5"
// and starts the destruction (smoke, explosions) that ends in one PLAYER_DEAD.
TEST_F(PlayerIsoDemoScene, DrivenOntoTheHazardTheTankIsDestroyed)
{
    Step();
    TankControllerIso* tank = Find<TankControllerIso>("TankPlayer");
    ASSERT_NE(tank, nullptr);
    Transform* place = FindGameObject("TankPlayer")->GetTransform();
    const Vec3 hazard = FindGameObject("Hazard")->GetTransform()->GetWorldPosition();
    place->Position = Vec3{hazard.x, 0.0f, hazard.z - 3.0f};
    place->Dirty = 1;
    std::vector<int> hitFrames;
    int health = tank->TankHealth;
    bool mushroom = false, smoke = false, small = false;
    const int start = Frame;
    for (int i = 0; i < 600; ++i)
    {
        Step();
        if (tank->TankHealth != health)
        {
            health = tank->TankHealth;
            hitFrames.push_back(Frame);
        }
        mushroom |= CountLive("ExplosionMush5") > 0;
        smoke |= CountLive("smoke") > 0;
        small |= CountLive("Expl_Small") > 0;
    }
    ASSERT_EQ(hitFrames.size(), 3u) << "frames since start: " << Frame - start;
    EXPECT_NEAR((hitFrames[1] - hitFrames[0]) * StepSeconds, 3.0, 0.1);
    EXPECT_NEAR((hitFrames[2] - hitFrames[1]) * StepSeconds, 3.0, 0.1);
    EXPECT_EQ(CountOf(LEVEL_EVENT_UPDATE, "PlayerHit"), 3);
    EXPECT_TRUE(mushroom);
    EXPECT_TRUE(smoke);
    EXPECT_TRUE(small);
    EXPECT_EQ(Recorder.Count(PlayerEventType::ClassId, PLAYER_DEAD), 1);
    EXPECT_EQ(Find<TankDestruction>("TankPlayer")->DestructionState, TankDestruction::Finished);
}

} // namespace
