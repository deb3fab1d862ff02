#include "game/levels/level3/Lvl3_LevelMgr.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "game/rules/EnemyEvents.h"
#include "game/enemies/hazards/LaserTowerMain.h"
#include "game/levels/StandardLvlMgr.h"
#include "game/rules/StandardGateEvent.h"
#include "game/levels/lifts/StandardElevatorEvent.h"
#include "game/rules/TriggerEvent.h"
#include "game/presentation/CameraShake.h"
#include "tests/game/levels/WorldHarness.h"

#include <cmath>
#include <string>

namespace
{

// The objects the script looks for, without the enemies: the counts are the level manager's own
// and the tests set them as the enemies' Created and Destroyed reports would.
std::string Level3Frame(const std::string& extra = "", bool withActivate1 = true)
{
    std::string text = "object LevelManager\n"
                       "  component StandardLvlMgr\n"
                       "    PlayerTankName = TankPlayer\n"
                       "  component Lvl3_LevelMgr\n"
                       "object PTank_Mk_X\n"
                       "  object TankPlayer\n"
                       "object TankCam\n"
                       "  component CameraShake\n"
                       "object _elevatorBridgeGrp\n"
                       "  object pt2_brkPlftm\n"
                       "object Shaft\n"
                       "  object _elevatorGrp\n"
                       "    component Event\n"
                       "    component StandardElevator\n"
                       "    object collider_gatenorth\n      component Collision3D\n"
                       "    object collider_gatesouth\n      component Collision3D\n"
                       "    object collider_gateeast\n      component Collision3D\n"
                       "    object collider_gatewest\n      component Collision3D\n"
                       "object LiftLaserTower\n"
                       "  component LaserTowerMain\n";
    for (const char* gate : {"NoEntryGate", "FactoryEntrance", "FactoryLvl2DoorLeftInner", "FactoryLvl2DoorLeft",
                             "FactoryLvl2DoorRight", "FactoryLvl2LaserDoor", "FactoryLvl2EndDoor"})
        text += std::string("object ") + gate + "\n  component Event\n";
    if (withActivate1)
        text += "object TActivate1\n  component SpawnTrigger\n    EventId = 40\n  object Wave1\n";
    text += "object TActivate2\n  component SpawnTrigger\n    EventId = 41\n  object Wave2\n";
    return text + extra;
}

class Lvl3_LevelMgrTest : public qwtest::WorldHarness
{
protected:
    void Load(const std::string& extra = "", bool withActivate1 = true)
    {
        // The camera shake picks its points at random; where they fall does not matter here.
        for (int i = 0; i < 20000; ++i)
            QueueDraws({16383});
        BeginCapture();
        LoadReadable(Level3Frame(extra, withActivate1));
        Step(2);
        Printed = EndCapture();
        ASSERT_NE(Script(), nullptr);
        ASSERT_EQ(Script()->Step, 1);
    }
    Lvl3_LevelMgr* Script() const { return Find<Lvl3_LevelMgr>("LevelManager"); }
    StandardLvlMgr* Manager() const { return Find<StandardLvlMgr>("LevelManager"); }
    void SetCount(EnemyKind kind, int32_t count) { Manager()->LiveEnemyCount[static_cast<int32_t>(kind)] = count; }
    void Volume(int32_t id, TriggerEventCode code = TriggerEventCode::PlayerEnter, Collision3D* other = nullptr)
    {
        DispatchTriggerEvent(code, id, other);
    }
    bool DoorOn(const char* name) const { return ColliderOf(name)->Active != 0; }
    // Drives the script from its start to the step given, the counts rising and falling as waves would.
    void PlayTo(int32_t step)
    {
        const struct
        {
            int32_t From;
            void (*Do)(Lvl3_LevelMgrTest&);
        } moves[] = {
            {1, [](Lvl3_LevelMgrTest& t) { t.Volume(1); }},
            {2, [](Lvl3_LevelMgrTest& t) { t.SetCount(EnemyKind::FishTank, 2); }},
            {3, [](Lvl3_LevelMgrTest& t) { t.SetCount(EnemyKind::FishTank, 0); }},
            {4, [](Lvl3_LevelMgrTest& t) { t.Volume(2); }},
            {5, [](Lvl3_LevelMgrTest& t) { t.SetCount(EnemyKind::FishTank, 1); }},
            {6, [](Lvl3_LevelMgrTest& t) { t.SetCount(EnemyKind::FishTank, 0); }},
            {7, [](Lvl3_LevelMgrTest& t) { t.Volume(3); }},
            {9, [](Lvl3_LevelMgrTest& t) { t.Volume(5); }},
            {10, [](Lvl3_LevelMgrTest& t) { t.SetCount(EnemyKind::FishTank, 3); }},
            {11, [](Lvl3_LevelMgrTest& t) { t.SetCount(EnemyKind::FishTank, 0); }},
        };
        for (const auto& move : moves)
        {
            if (Script()->Step >= step)
                return;
            if (Script()->Step > move.From)
                continue;
            ASSERT_EQ(Script()->Step, move.From);
            move.Do(*this);
            StepFrames(1);
        }
        ASSERT_EQ(Script()->Step, step);
    }
    std::string Printed;
};

TEST_F(Lvl3_LevelMgrTest, StartSetsTheLiftDoorsAndFindsTheTank)
{
    Load();
    EXPECT_EQ(Printed.find("Level 3 Manager:"), std::string::npos) << Printed;
    EXPECT_TRUE(DoorOn("collider_gatenorth"));
    EXPECT_FALSE(DoorOn("collider_gatesouth"));
    EXPECT_TRUE(DoorOn("collider_gateeast"));
    EXPECT_TRUE(DoorOn("collider_gatewest"));
    EXPECT_NE(Script()->Tank.Get(), nullptr);
    EXPECT_NE(Script()->Shake.Get(), nullptr);
}

TEST_F(Lvl3_LevelMgrTest, MissingPartsPrintTheManagersLines)
{
    BeginCapture();
    LoadReadable("object LevelManager\n"
                 "  component Lvl3_LevelMgr\n"
                 "object _elevatorGrp\n"
                 "  object collider_gatenorth\n"
                 "  object collider_gateeast\n"
                 "    component Collision3D\n");
    Step(2);
    const std::string printed = EndCapture();
    for (const char* line : {"Level 3 Manager: Falling platform couldn't be found.\n",
                             "Level 3 Manager: Lift has no event component!\n",
                             "Level 3 Manager: Lift has no North door component!\n",
                             "Level 3 Manager: Lift has no South door component!\n",
                             "Level 3 Manager: Lift has no West door component!\n"})
        EXPECT_NE(printed.find(line), std::string::npos) << line;
    EXPECT_EQ(printed.find("East door"), std::string::npos);
    // The standard level manager is made on the script's object when it has none.
    EXPECT_NE(Manager(), nullptr);
}

// Volumes entered out of turn do nothing: volume 2 before the first wave is destroyed, the lift
// volume before the lift room, volume 3 before the second wave.
TEST_F(Lvl3_LevelMgrTest, VolumesOutOfTurnAreIgnored)
{
    Load();
    ListenOn("NoEntryGate", StandardGateEventType::KeyOf(StandardGateEventCode::Close));
    const struct
    {
        int32_t Step;
        int32_t EventId;
    } cases[] = {{2, 2}, {2, 6}, {3, 2}, {5, 3}, {6, 5}};
    for (const auto& c : cases)
    {
        PlayTo(c.Step);
        const int32_t heard = static_cast<int32_t>(Heard.size());
        Volume(c.EventId);
        StepFrames(1);
        EXPECT_EQ(Script()->Step, c.Step) << "volume " << c.EventId;
        EXPECT_FALSE(Script()->OnLift);
        EXPECT_EQ(static_cast<int32_t>(Heard.size()), heard);
    }
}

// Counts that fell below the one remembered (an enemy destroyed before it was counted) still
// open the gate instead of holding the script.
TEST_F(Lvl3_LevelMgrTest, CountBelowTheRememberedOneStillOpensTheGate)
{
    Load();
    SetCount(EnemyKind::FishTank, 2);
    Volume(1);
    EXPECT_EQ(Script()->CountAtTrigger, 2);
    SetCount(EnemyKind::FishTank, 4);
    StepFrames(1);
    SetCount(EnemyKind::FishTank, 1);
    ListenOn("NoEntryGate", StandardGateEventType::KeyOf(StandardGateEventCode::Open));
    StepFrames(2);
    EXPECT_EQ(Script()->Step, 4);
    EXPECT_EQ(CountHeard(2), 1);
}

// The fish of the second wave are gone but a heli-shark of it still flies: the factory entrance
// stays shut until the shark is destroyed too.
TEST_F(Lvl3_LevelMgrTest, FactoryEntranceWaitsForTheWavesHeliShark)
{
    Load();
    PlayTo(5);
    SetCount(EnemyKind::FishTank, 1);
    SetCount(EnemyKind::HeliShark, 1);
    StepFrames(1);
    ASSERT_EQ(Script()->Step, 6);
    ListenOn("FactoryEntrance", StandardGateEventType::KeyOf(StandardGateEventCode::Open));
    SetCount(EnemyKind::FishTank, 0);
    StepFrames(30);
    EXPECT_EQ(Script()->Step, 6);
    EXPECT_EQ(CountHeard(static_cast<int32_t>(StandardGateEventCode::Open)), 0) << "a shark still lives";
    SetCount(EnemyKind::HeliShark, 0);
    StepFrames(1);
    EXPECT_EQ(Script()->Step, 7);
    EXPECT_EQ(CountHeard(static_cast<int32_t>(StandardGateEventCode::Open)), 1);
}

TEST_F(Lvl3_LevelMgrTest, MissingGateIsReportedAndTheScriptGoesOn)
{
    Load();
    FindGameObject("NoEntryGate")->Destroy();
    StepFrames(1);
    PlayTo(3);
    BeginCapture();
    SetCount(EnemyKind::FishTank, 0);
    StepFrames(1);
    Volume(2);
    StepFrames(1);
    const std::string printed = EndCapture();
    EXPECT_EQ(Script()->Step, 5);
    EXPECT_EQ(printed, "Level 3 Manager: NoEntryGate couldn't be found.\n") << "once, for the open and the close";
}

// On the lift: leaving the volume in step 12 holds the lift until the tank is back; then the
// south door closes, the bridge falls and turns its piece over, the lift drops after a second,
// arrives before the tank lands, and the tower starts once, on landing.
TEST_F(Lvl3_LevelMgrTest, LiftWaitsForTheTankThenDropsWithIt)
{
    Load();
    PlayTo(12);
    Volume(6);
    Volume(6, TriggerEventCode::PlayerExit);
    StepFrames(20);
    EXPECT_EQ(Script()->Step, 12);
    EXPECT_FALSE(DoorOn("collider_gatesouth"));

    ListenOn("_elevatorGrp", StandardElevatorEventType::KeyOf(StandardElevatorEventCode::Arrived));
    Volume(6);
    StepFrames(1);
    EXPECT_EQ(Script()->Step, 13);
    EXPECT_TRUE(DoorOn("collider_gatesouth"));
    StepSecondsOf(1.0f);
    StepFrames(1);
    EXPECT_EQ(Script()->Step, 14);

    int arrivedFrame = -1;
    int landedFrame = -1;
    for (int i = 0; i < 400 && landedFrame < 0; ++i)
    {
        StepFrames(1);
        if (arrivedFrame < 0 && CountHeard(2) > 0)
            arrivedFrame = frame;
        if (Script()->TankLanded)
            landedFrame = frame;
    }
    ASSERT_GT(arrivedFrame, 0);
    ASSERT_GT(landedFrame, 0);
    EXPECT_LT(arrivedFrame, landedFrame);
    EXPECT_EQ(Script()->Step, 15);
    EXPECT_NE(Find<LaserTowerMain>("LiftLaserTower")->State, LaserTowerState::Waiting);
    EXPECT_EQ(TransformOf("PTank_Mk_X")->Position.y, -120.0f);
    EXPECT_EQ(TransformOf("_elevatorGrp")->Position.y, -120.0f);

    StepSecondsOf(4.0f);
    EXPECT_EQ(TransformOf("_elevatorBridgeGrp")->Position.y, -170.0f);
    EXPECT_NEAR(std::fabs(TransformOf("pt2_brkPlftm")->GetEulerDegrees().x), 180.0f, 0.5f) << "turned over";
}

// Floor 1: a drop that lands on the lift rides 2.5 above it and leaves the list when destroyed;
// "TActivate1" without a SpawnTrigger skips the wave, leaves the west door as it was and waits
// only for the tank on the lift.
TEST_F(Lvl3_LevelMgrTest, FloorsCarryDropsAndHolderWithoutWaveSkipsIt)
{
    Load("object PickUp\n  component Collision3D\n    MaskLayer = 8\n"
         "object TActivate1\n  object NotAWave\n",
         false);
    PlayTo(12);
    Volume(6);
    for (int i = 0; i < 800 && Script()->Step < 17; ++i)
        StepFrames(1);
    ASSERT_EQ(Script()->Step, 18) << "no wave step";
    EXPECT_TRUE(DoorOn("collider_gatewest"));
    EXPECT_FALSE(FindGameObject("NotAWave") == nullptr);

    Volume(6, TriggerEventCode::Layer8Enter, ColliderOf("PickUp"));
    Volume(6, TriggerEventCode::PlayerExit);
    StepFrames(3);
    EXPECT_EQ(Script()->Step, 18) << "the tank is off the lift";
    Volume(6);
    StepFrames(30);
    ASSERT_EQ(Script()->Step, 19);
    const float lift = TransformOf("_elevatorGrp")->Position.y;
    EXPECT_GT(lift, -90.0f);
    EXPECT_NEAR(TransformOf("PickUp")->Position.y, lift + 2.5f, 1.1f);
    EXPECT_EQ(Script()->Carried.size(), 1u);
    FindGameObject("PickUp")->Destroy();
    StepFrames(2);
    EXPECT_TRUE(Script()->Carried.empty());
}

} // namespace
