// The hazards arena in the running engine on the OpenGL back end: the laser tower rises and
// spins its beam, the laser turret fires at the tank and the ground laser sweeps its lane. The
// tank is moved beside each so that the camera that follows it shows it. Needs a display (the
// test run uses Xvfb) and skips without one. Read-backs go to TestOutput/.

#include "engine/app/Engine.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/render/Renderer.h"
#include "game/enemies/hazards/EH_LaserGround.h"
#include "game/enemies/hazards/LaserTowerMain.h"
#include "game/enemies/hazards/LaserTurret.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/RealWindowEngine.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace
{

class HazardsDemoGl : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!Window.Open("Hazards demo test"))
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(Window.StartEngine()) << Window.StartOutput;
        engine = Window.engine;
        engine->Objects.ScenePath = "Assets\\Scenes\\s4_hazards_demo.scn";
        RunFrame();
        ASSERT_EQ(engine->Objects.ScenePath, "Assets\\Scenes\\s4_hazards_demo.scn");
        if (GUIImage* cursor = engine->GUI.GetCursor())
            cursor->Visible = false;
        RunFrame(2);
    }

    void TearDown() override { Window.Stop(); }

    void RunFrame(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            ASSERT_TRUE(Window.Frame(0.025));
    }

    // The tank (and with it the camera) beside a point.
    void MoveTankTo(const Vec3& p)
    {
        GameObject* tank = FindGameObject("TankPlayer");
        ASSERT_NE(tank, nullptr);
        tank->GetTransform()->SetWorldPosition(p);
        RunFrame(20);
    }

    template <typename T> T* Find(const char* name)
    {
        GameObject* object = FindGameObject(name);
        return object ? object->Get<T>() : nullptr;
    }

    // How many pixels differ clearly between two frames of the same size.
    static int ChangedPixels(const platform::Image& a, const platform::Image& b)
    {
        int changed = 0;
        for (size_t i = 0; i + 3 < a.Rgba.size() && i + 3 < b.Rgba.size(); i += 4)
            changed += std::abs(int(a.Rgba[i]) - int(b.Rgba[i])) + std::abs(int(a.Rgba[i + 1]) - int(b.Rgba[i + 1])) > 60;
        return changed;
    }

    qwtest::RealWindowEngine Window;
    Engine* engine = nullptr;
};

// The tower waits below the floor; started, its shaft rises into place, then its beam shows and
// turns between two captures.
TEST_F(HazardsDemoGl, LaserTowerRisesAndSpinsItsBeam)
{
    LaserTowerMain* tower = Find<LaserTowerMain>("LaserTower");
    ASSERT_NE(tower, nullptr);
    MoveTankTo(Vec3(-24.0f, 0.0f, 14.0f));
    EXPECT_EQ(tower->State, LaserTowerState::Waiting);
    const float below = FindGameObject("TowerShaft")->GetTransform()->GetWorldPosition().y;
    tower->Start();
    for (int i = 0; i < 200 && tower->State != LaserTowerState::Spinning; ++i)
        RunFrame();
    ASSERT_EQ(tower->State, LaserTowerState::Spinning);
    RunFrame();
    const float risen = FindGameObject("TowerShaft")->GetTransform()->GetWorldPosition().y;
    EXPECT_LT(below, -5.0f) << "hidden below the floor before the rise";
    EXPECT_NEAR(risen, 0.0f, 0.05f) << "risen into place";
    RunFrame(4);
    const platform::Image first = qwtest::ReadBackAndSave("hazards_tower_spin_a");
    const Quaternion before = FindGameObject("laserbeams")->GetTransform()->Rotation;
    RunFrame(12); // 0.3 s: 27 degrees
    const platform::Image second = qwtest::ReadBackAndSave("hazards_tower_spin_b");
    const Quaternion after = FindGameObject("laserbeams")->GetTransform()->Rotation;
    EXPECT_GT(std::fabs(after.y - before.y), 0.1f) << "the beam turned";
    EXPECT_GT(ChangedPixels(first, second), 200) << "the turning beam shows in the frame";
}

// The laser turret runs its cycle and fires a beam at the tank.
TEST_F(HazardsDemoGl, LaserTurretFiresAtTheTank)
{
    MoveTankTo(Vec3(2.0f, 0.0f, 0.0f));
    LaserTurret* turret = Find<LaserTurret>("LaserTurretBase");
    ASSERT_NE(turret, nullptr);
    for (int i = 0; i < 400 && turret->State != LaserTurretState::Fire; ++i)
        RunFrame();
    ASSERT_EQ(turret->State, LaserTurretState::Fire);
    RunFrame();
    const Transform* laser = turret->LaserTransform.Get();
    ASSERT_NE(laser, nullptr);
    const Transform* beam = laser->GetChild(0);
    ASSERT_NE(beam, nullptr);
    EXPECT_TRUE(beam->GetOwner()->GetRenderer()->Active);
    EXPECT_GT(laser->Scale.z, 5.0f) << "stretched to the tank";
    qwtest::ReadBackAndSave("hazards_laser_turret_fire");
}

// The ground laser's beam is somewhere along its lane, away from both ends.
TEST_F(HazardsDemoGl, GroundLaserMidSweep)
{
    MoveTankTo(Vec3(14.0f, 0.0f, -18.0f));
    const EH_LaserGround* ground = Find<EH_LaserGround>("GroundLaser");
    ASSERT_NE(ground, nullptr);
    const Transform* beam = ground->Laser.Get();
    ASSERT_NE(beam, nullptr);
    const Vec3 start = FindGameObject("GroundLaser")->GetTransform()->GetWorldPosition();
    float along = 0.0f;
    for (int i = 0; i < 400; ++i)
    {
        RunFrame();
        const Vec3 d = beam->GetWorldPosition() - start;
        along = std::sqrt(d.x * d.x + d.z * d.z);
        if (along > 8.0f && along < 16.0f)
            break;
    }
    EXPECT_GT(along, 8.0f);
    EXPECT_LT(along, 16.0f);
    qwtest::ReadBackAndSave("hazards_ground_laser_sweep");
}

} // namespace
