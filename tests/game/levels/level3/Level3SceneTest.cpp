#include "game/levels/level3/Lvl3_LevelMgr.h"

#include "engine/base/HashName.h"
#include "engine/base/math/Matrix4.h"
#include "engine/core/collision/Collision3D.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "game/levels/spawners/PrefabInstantiator.h"
#include "game/levels/triggers/SpawnTrigger.h"
#include "tests/game/levels/WorldHarness.h"

#include <cmath>
#include <string>
#include <string_view>

namespace
{

// "level3.scn" as the game loads it: it reads without complaint and holds every object the
// level's script looks for by name, with the component the script uses on it.
class Level3SceneTest : public qwtest::WorldHarness
{
protected:
    void SetUp() override
    {
        FirstScene = "Assets\\Scenes\\level3.scn";
        WorldHarness::SetUp();
        Step(2);
    }
};

TEST_F(Level3SceneTest, SceneHoldsWhatTheScriptLooksFor)
{
    for (const char* complaint : {"Level 3 Manager:", "Unknown", "Cannot"})
        EXPECT_EQ(LoadPrinted.find(complaint), std::string::npos) << LoadPrinted;
    const Lvl3_LevelMgr* script = Find<Lvl3_LevelMgr>("LevelManager");
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->Step, 1) << "the tank was found";
    for (const char* gate : {"NoEntryGate", "FactoryEntrance", "FactoryLvl2DoorLeftInner", "FactoryLvl2DoorLeft",
                             "FactoryLvl2DoorRight", "FactoryLvl2LaserDoor", "FactoryLvl2EndDoor", "_elevatorGrp"})
    {
        const GameObject* object = FindGameObject(gate);
        ASSERT_NE(object, nullptr) << gate;
        EXPECT_NE(object->GetEvent(), nullptr) << gate;
    }
    for (const char* holder : {"TActivate1", "TActivate2", "EH_LaserRm_MkIII"})
        EXPECT_NE(Find<SpawnTrigger>(holder), nullptr) << holder;
    int32_t volumes = 0;
    for (GameObject& object : engine->Objects.Objects)
        if (object.Alive && object.Get<SpawnTrigger>() && object.GetCollision3D())
            ++volumes;
    EXPECT_EQ(volumes, 11) << "volumes 1, 2, 3, 5, 7 to 11 and the lift's two";
}

// A wave's copies are put at its spawner's height, a height in the world: every wave stands on
// the floor below it (a heli-shark flies 7 above it), or its enemies hang in the air, out of the
// tank's line of fire, and never reach it.
TEST_F(Level3SceneTest, EveryWaveStandsOnTheFloorBelowIt)
{
    int32_t waves = 0;
    for (GameObject& object : engine->Objects.Objects)
    {
        const PrefabInstantiator* wave = object.Alive ? object.Get<PrefabInstantiator>() : nullptr;
        if (!wave)
            continue;
        ++waves;
        const bool flies = wave->TargetPrefab == HashName(std::string_view("HeliShark"));
        const float ground = wave->SpawnHeight - (flies ? 7.0f : 0.0f);
        const Vec3 at = object.GetTransform()->GetWorldPosition();
        bool onFloor = false;
        for (GameObject& other : engine->Objects.Objects)
        {
            const Collision3D* floor = other.Alive ? other.GetCollision3D() : nullptr;
            if (!floor || floor->GetMaskLayer() != 7)
                continue;
            const Vec3 centre = Matrix4GetTranslation(floor->GetWorldMatrix());
            const Vec3 half = floor->GetDimensions();
            onFloor = onFloor || (std::fabs(at.x - centre.x) <= half.x && std::fabs(at.z - centre.z) <= half.z &&
                                  std::fabs(centre.y + half.y - ground) < 1e-3f);
        }
        EXPECT_TRUE(onFloor) << object.Name << " puts its copies at " << wave->SpawnHeight;
    }
    EXPECT_EQ(waves, 10);
}

// Left standing at the start for 600 frames the level loads nothing it lacks and its script
// finds everything it looks for; the tank is still in the yard and the level still running.
TEST_F(Level3SceneTest, RunsSixHundredFramesWithoutAFaultLine)
{
    BeginCapture();
    Step(600);
    const std::string printed = EndCapture();
    for (const char* fault : {"Cannot load", "Unknown ComponentID", "Level 3 Manager:", "cannot be found"})
        EXPECT_EQ(printed.find(fault), std::string::npos) << printed;
    EXPECT_EQ(GetSceneName(), FirstScene);
    EXPECT_EQ(Find<Lvl3_LevelMgr>("LevelManager")->Step, 1);
}

} // namespace
