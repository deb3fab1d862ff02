#include "game/levels/level3/Lvl3_LevelMgr.h"

#include "engine/core/objects/GameObject.h"
#include "game/levels/triggers/SpawnTrigger.h"
#include "tests/game/levels/WorldHarness.h"

#include <string>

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

} // namespace
