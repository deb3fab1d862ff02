/*
 * Plays the chain from a floor plate to a gate: a tank on the plate raises a target, and a shot at
 * the raised target opens the gate and spawns the next wave. Contacts are handed in by name
 * through Enter and Exit, so nothing has to drive or fly there, and their direct effects are read
 * at once. Steps are needed for what takes time, such as the target's rise, and before objects are
 * counted as gone or spawned. Trigger events raised on the way are collected in Heard.
 */
#include "game/levels/gates/StandardGate.h"
#include "game/levels/switches/SwitchLvl2.h"
#include "game/levels/switches/SwitchOpenerLvl2.h"
#include "game/rules/TriggerEvent.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/render/Renderer.h"
#include "tests/game/levels/WorldHarness.h"

namespace
{

// The number kept as Note beside each heard event, which lets a test check whose id it carried; -1
// marks an event without trigger data.
int32_t EventIdNote(const EventType& event)
{
    const TriggerEventData* data = TriggerDataOf(event);
    return data ? data->EventId : -1;
}

// A plate with its target (layer 11) under it, the gate it opens, the tank and two shots.
const char* ChainScene = "object Plate\n"
                         "  component Collision3D\n    Type = 2\n    Dimensions = 2 0.2 2\n    MaskLayer = 6\n"
                         "  component Renderer\n    MeshPath = Primitives.obj\n    MeshName = Box\n"
                         "  component SwitchLvl2\n    EventID = 7\n"
                         "    Inactive Texture = Lvl2Plate_Off.png\n    Active Texture = Lvl2Plate_On.png\n"
                         "  object SwitchOpener\n    position 0 1 3\n"
                         "    component Collision3D\n      Type = 2\n      Dimensions = 0.5 0.5 0.5\n      MaskLayer = 11\n"
                         "    component SwitchOpenerLvl2\n      Opening Distance = 1\n      Opening Speed = 2\n"
                         "      SubsequentEnemy PFB = CrateDebris\n      Opening Gate Name = Gate_B\n"
                         "object Gate_B\n  component Event\n  component StandardGate\n    GateState = CLOSED\n"
                         "    Displacement = 4\n    Duration = 0.5\n"
                         "object TankPlayer\n  component Collision3D\n    MaskLayer = 3\n"
                         "object Shot1\n  component Collision3D\n    MaskLayer = 4\n"
                         "object Shot2\n  component Collision3D\n    MaskLayer = 4\n";

class SwitchLvl2Test : public qwtest::WorldHarness
{
protected:
    // The scene runs its first step before the listeners are added, so Heard holds only what a
    // test sets off itself.
    void SetUp() override
    {
        WorldHarness::SetUp();
        LoadReadable(ChainScene);
        Step();
        ListenGlobal(TriggerEventType::KeyOf(TriggerEventCode::PlayerEnter), &EventIdNote);
        ListenGlobal(TriggerEventType::KeyOf(TriggerEventCode::PlayerExit), &EventIdNote);
    }
    SwitchOpenerLvl2* Opener() const { return Find<SwitchOpenerLvl2>("SwitchOpener"); }
    float TargetY() const { return TransformOf("SwitchOpener")->GetWorldPosition().y; }
    int32_t PlateTexture() const { return FindGameObject("Plate")->GetRenderer()->RenderData.Texture1; }
};

TEST_F(SwitchLvl2Test, DrivingOnRaisesTheTargetAndShootingItOpensTheGateAndReleasesTheWave)
{
    const int32_t on = Find<SwitchLvl2>("Plate")->ActiveTextureIndex;
    const int32_t off = Find<SwitchLvl2>("Plate")->InactiveTextureIndex;
    EXPECT_NE(on, 1) << "the plate textures are part of the content";
    EXPECT_NE(on, off);
    Enter("Plate", "TankPlayer");
    EXPECT_EQ(PlateTexture(), on);
    ASSERT_EQ(Heard.size(), 1u);
    EXPECT_EQ(Heard[0].Code, 1);
    EXPECT_EQ(Heard[0].Note, 7);
    // Shot while still rising: nothing.
    StepSecondsOf(0.2f);
    // The target starts at y = 1 and climbs 2 units a second: 1 + 0.2 * 2 = 1.4.
    EXPECT_NEAR(TargetY(), 1.4f, 0.05f);
    Enter("SwitchOpener", "Shot1");
    Step();
    // A shot that comes too early is not used up, so the same Shot1 can hit again below.
    EXPECT_EQ(CountLive("Shot1"), 1);
    EXPECT_EQ(Find<StandardGate>("Gate_B")->State, GateState::CLOSED);
    StepSecondsOf(0.4f);
    // The full rise of 1 unit takes 0.5 s, and 0.6 s have now passed, so the target stands near y
    // = 2.
    ASSERT_TRUE(Opener()->Raised);
    EXPECT_GT(TargetY(), 1.9f);
    // Counted just before the hit, so the checks below measure only what the shot adds.
    const int debrisBefore = CountLive("CrateDebris");
    Enter("SwitchOpener", "Shot1");
    EXPECT_EQ(Find<StandardGate>("Gate_B")->State, GateState::OPENING);
    // Being switched off is what makes the target good for one hit only; Shot2 below finds it
    // spent and is left alive.
    EXPECT_FALSE(Opener()->IsActive());
    Step();
    EXPECT_EQ(CountLive("Shot1"), 0);
    EXPECT_EQ(CountLive("CrateDebris"), debrisBefore + 1);
    // A second shot does nothing more.
    Enter("SwitchOpener", "Shot2");
    Step();
    EXPECT_EQ(CountLive("Shot2"), 1);
    EXPECT_EQ(CountLive("CrateDebris"), debrisBefore + 1);
    // Off the plate: the inactive texture and PlayerExit; the switched-off target stays.
    Exit("Plate", "TankPlayer");
    EXPECT_EQ(PlateTexture(), off);
    EXPECT_EQ(CountHeard(2), 1);
}

TEST_F(SwitchLvl2Test, LeavingWhileTheTargetRisesLowersItForGood)
{
    // The target gets to about 1.4 and then sinks to 0, a full Opening Distance below its starting
    // height of 1. At 2 units a second that takes 0.7 s, well within the 1.5 s allowed.
    Enter("Plate", "TankPlayer");
    StepSecondsOf(0.2f);
    Exit("Plate", "TankPlayer");
    StepSecondsOf(1.5f);
    EXPECT_FALSE(Opener()->Raised);
    EXPECT_NEAR(TargetY(), 0.0f, 1e-4f);
    Enter("SwitchOpener", "Shot1");
    EXPECT_EQ(Find<StandardGate>("Gate_B")->State, GateState::CLOSED);
}

TEST_F(SwitchLvl2Test, OnlyTheTankWorksThePlate)
{
    // A shot on the plate itself, not on the target: it must neither raise an event nor set the
    // target moving.
    Enter("Plate", "Shot1");
    EXPECT_TRUE(Heard.empty());
    EXPECT_FALSE(Opener()->Moving);
}

} // namespace
