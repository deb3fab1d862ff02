// "level3.scn" played through with its live enemies: the tank is put down in each of the level's
// volumes in turn, the waves the script releases are shot down by the tank's own gun (the camera
// turned onto the nearest enemy by mouse motion, the left button held), and the lift carries it
// from the shaft's bottom to the upper factory. The script's commands, the waves, the lift, the
// doors, the laser tower, the laser room's fence, the exit picture and the main menu are logged in
// the order they happen.

#include "engine/base/math/Matrix4.h"
#include "engine/core/collision/Collision3D.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/platform/system/Random.h"
#include "game/enemies/hazards/LaserTowerMain.h"
#include "game/levels/CheckPointSystem.h"
#include "game/levels/StandardLvlMgr.h"
#include "game/rules/StandardGateEvent.h"
#include "game/levels/level3/Lvl3ExitTransition.h"
#include "game/levels/level3/Lvl3_LevelMgr.h"
#include "game/levels/lifts/StandardElevatorEvent.h"
#include "game/levels/spawners/PrefabInstantiator.h"
#include "game/levels/traps/TimedColliderActivator.h"
#include "tests/game/levels/WorldHarness.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{

constexpr float kPi = 3.14159265f;
constexpr int kEnemyBodyLayer = 12;

// Appends a line per gate command or lift report heard on an object's Event component.
class Level3CommandRecorder final : public EventCallback
{
public:
    Level3CommandRecorder(std::vector<std::string>* log, std::string source) : Log(log), Source(std::move(source)) {}
    void Invoke(const EventType& event) const override
    {
        if (event.GetClassId() == StandardGateEventType::ClassId)
        {
            if (event.GetCode() == static_cast<int32_t>(StandardGateEventCode::Close))
                Log->push_back("close " + Source);
            else if (event.GetCode() == static_cast<int32_t>(StandardGateEventCode::Open))
                Log->push_back("open " + Source);
            return;
        }
        if (event.GetCode() == static_cast<int32_t>(StandardElevatorEventCode::Move))
        {
            const auto* move = static_cast<const StandardElevatorEventData*>(event.GetData());
            char line[64];
            std::snprintf(line, sizeof line, "lift %g to %g in %g s", move->StartPosition.y, move->EndPosition.y,
                          move->Value);
            Log->push_back(line);
        }
        if (event.GetCode() == static_cast<int32_t>(StandardElevatorEventCode::Arrived))
        {
            const GameObject* lift = FindGameObject("_elevatorGrp");
            const int y = lift ? int(std::lround(lift->GetTransform()->Position.y)) : 0;
            Log->push_back("lift arrived at " + std::to_string(y));
        }
    }
    EventCallback* Clone() const override { return new Level3CommandRecorder(*this); }
    bool Equals(const EventCallback& other) const override
    {
        const auto* o = dynamic_cast<const Level3CommandRecorder*>(&other);
        return o && o->Log == Log && o->Source == Source;
    }

private:
    std::vector<std::string>* Log;
    std::string Source;
};

class Level3Walkthrough : public qwtest::WorldHarness
{
protected:
    void SetUp() override
    {
        // The first checkpoint of a run saves the scene over the file the checkpoint tests read.
        CheckPointSystem::FirstStart = false;
        FirstScene = "Assets\\Scenes\\level3.scn";
        WorldHarness::SetUp();
        // Spawners and enemies draw freely, from a fixed start.
        platform::SetGameRandSource(nullptr);
        platform::GameSRand(42u);
        Step(2);
        for (const char* gate : {"NoEntryGate", "FactoryEntrance", "FactoryLvl2DoorLeftInner", "FactoryLvl2DoorLeft",
                                 "FactoryLvl2DoorRight", "FactoryLvl2LaserDoor", "FactoryLvl2EndDoor"})
            for (StandardGateEventCode code : {StandardGateEventCode::Close, StandardGateEventCode::Open})
                FindGameObject(gate)->GetEvent()->Subscribe(StandardGateEventType::KeyOf(code),
                                                            Level3CommandRecorder(&Commands, gate));
        for (StandardElevatorEventCode code : {StandardElevatorEventCode::Move, StandardElevatorEventCode::Arrived})
            FindGameObject("_elevatorGrp")
                ->GetEvent()
                ->Subscribe(StandardElevatorEventType::KeyOf(code), Level3CommandRecorder(&Commands, "lift"));
        Observe();
    }

    Lvl3_LevelMgr* Script() const { return Find<Lvl3_LevelMgr>("LevelManager"); }
    Transform* Tank() const { return TransformOf("TankPlayer"); }

    // Puts the tank down at (x, z) at the height it stands at.
    void PutTank(float x, float z)
    {
        Transform* tank = Tank();
        ASSERT_NE(tank, nullptr);
        tank->SetWorldPosition({x, tank->GetWorldPosition().y, z});
        tank->Dirty = 1;
        ++Placed;
    }

    // What the level shows, logged as it changes: the waves as their spawners finish, the lift's
    // arrival, the bridge at its floor, the tank's landing, the door colliders, the tower, the
    // exit picture and the scene.
    void Observe()
    {
        for (GameObject& object : engine->Objects.Objects)
            if (object.Alive)
                if (const PrefabInstantiator* spawner = object.Get<PrefabInstantiator>())
                {
                    // A spawner never forgets where it placed its copies.
                    bool& logged = WaveLogged[object.Name];
                    if (!logged && !spawner->Offsets.empty())
                        Commands.push_back("wave " + object.Name);
                    logged = logged || !spawner->Offsets.empty();
                }
        if (const Lvl3_LevelMgr* script = Script())
        {
            const Transform* bridge = TransformOf("_elevatorBridgeGrp");
            if (bridge && !BridgeDown && bridge->Position.y == Lvl3_LevelMgr::BridgeFloor &&
                script->BridgeAngle == Lvl3_LevelMgr::BridgeTurnEnd)
            {
                BridgeDown = true;
                Commands.push_back("bridge fallen");
            }
            if (script->TankLanded && !Landed)
            {
                Landed = true;
                Commands.push_back("tank landed");
            }
            static const char* const doors[4][2] = {{"collider_gatenorth", "north"},
                                                    {"collider_gatesouth", "south"},
                                                    {"collider_gateeast", "east"},
                                                    {"collider_gatewest", "west"}};
            for (int i = 0; i < 4; ++i)
                if (const Collision3D* door = ColliderOf(doors[i][0]))
                {
                    const int shut = door->Active ? 1 : 0;
                    if (DoorShut[i] >= 0 && shut != DoorShut[i])
                        Commands.push_back(std::string(doors[i][1]) + (shut ? " door shut" : " door open"));
                    DoorShut[i] = shut;
                }
            if (const LaserTowerMain* tower = Find<LaserTowerMain>("LiftLaserTower"))
            {
                if (tower->State != TowerState && tower->State == LaserTowerState::Spinning)
                    Commands.push_back("tower spinning");
                if (tower->State != TowerState && tower->State == LaserTowerState::Stopped)
                    Commands.push_back("tower stopped");
                TowerState = tower->State;
            }
        }
        if (const TimedColliderActivator* fence = Find<TimedColliderActivator>("LaserRoomFence");
            fence && fence->LasersOn && !FenceOn)
        {
            FenceOn = true;
            Commands.push_back("laser fence on");
        }
        if (const Lvl3ExitTransition* exit = Find<Lvl3ExitTransition>("Level3Exit"))
            if (const GUIImage* picture = exit->Picture(); picture && exit->Triggered && !PictureShown)
            {
                PictureShown = true;
                Commands.push_back("exit picture");
            }
        if (GetSceneName() != SceneSeen)
        {
            SceneSeen = GetSceneName();
            Commands.push_back(SceneSeen.substr(SceneSeen.find_last_of('\\') + 1));
        }
    }

    void Tick()
    {
        Step();
        Observe();
    }

    // The nearest live enemy body, or null.
    const Collision3D* NearestEnemy() const
    {
        const Transform* tank = Tank();
        if (!tank)
            return nullptr;
        const Vec3 at = tank->GetWorldPosition();
        const Collision3D* best = nullptr;
        float bestDistance = 60.0f;
        for (GameObject& object : engine->Objects.Objects)
        {
            if (!object.Alive || object.DestroyPending)
                continue;
            const Collision3D* c = object.GetCollision3D();
            if (!c || !c->IsActive() || c->GetMaskLayer() != kEnemyBodyLayer)
                continue;
            const Vec3 d = Matrix4GetTranslation(c->GetWorldMatrix()) - at;
            const float distance = std::sqrt(d.x * d.x + d.z * d.z);
            if (std::fabs(d.y) < 12.0f && distance < bestDistance)
            {
                bestDistance = distance;
                best = c;
            }
        }
        return best;
    }

    // One frame of the fight: the camera turned by mouse motion onto the nearest enemy (the turret
    // follows it) and the gun fired once turret and enemy line up. False with no enemy left.
    bool FightFrame()
    {
        const Collision3D* enemy = NearestEnemy();
        const Transform* camera = TransformOf("PlayerTankCam");
        const Transform* turret = TransformOf("PlayerTankTurret");
        if (!enemy || !camera || !turret)
        {
            SetButton(0, false);
            Tick();
            return false;
        }
        // Aimed ahead of a moving enemy by the shell's flight time (100 units a second).
        const Vec3 seen = Matrix4GetTranslation(enemy->GetWorldMatrix());
        const Vec3 velocity = enemy == Aimed ? (seen - AimedAt) * (1.0f / 0.02f) : Vec3();
        Aimed = enemy;
        AimedAt = seen;
        const Vec3 from = turret->GetWorldPosition();
        const float flight = std::sqrt(Vec3LengthSquared(seen - from)) / 100.0f;
        const Vec3 d = seen + velocity * flight - from;
        const Vec3 f = camera->GetWorldForward();
        float error = std::atan2(d.x, d.z) - std::atan2(f.x, f.z);
        while (error > kPi)
            error -= 2.0f * kPi;
        while (error < -kPi)
            error += 2.0f * kPi;
        // One count turns the rig by the frame time times its rotation speed (0.02 s x 0.25).
        SetMouseMotion(int(std::lround(std::fmax(-400.0f, std::fmin(400.0f, error * 200.0f)))), 0);
        // The gun points along the turret's -z.
        const Vec3 g = turret->GetWorldForward() * -1.0f;
        float gunError = std::atan2(d.x, d.z) - std::atan2(g.x, g.z);
        while (gunError > kPi)
            gunError -= 2.0f * kPi;
        while (gunError < -kPi)
            gunError += 2.0f * kPi;
        const bool fire = std::fabs(gunError) < 0.03f;
        SetButton(0, fire);
        FiringFrames += fire;
        Tick();
        return true;
    }

    // Fights until the condition holds, at most the seconds given.
    template <typename Done> bool FightUntil(Done done, float seconds)
    {
        for (int i = 0; i < int(seconds / 0.02f) && !done(); ++i)
            FightFrame();
        SetButton(0, false);
        return done();
    }
    template <typename Done> bool WaitUntil(Done done, float seconds)
    {
        for (int i = 0; i < int(seconds / 0.02f) && !done(); ++i)
            Tick();
        return done();
    }
    bool InSceneNamed(const std::string& file) const
    {
        return GetSceneName() == "Assets\\Scenes\\" + file && !engine->Objects.LoadRequest;
    }
    bool AtStep(int32_t step) const { return Script() && Script()->Step >= step; }

    std::vector<std::string> Commands;
    std::map<std::string, bool> WaveLogged;
    bool BridgeDown = false;
    bool Landed = false;
    int DoorShut[4] = {-1, -1, -1, -1};
    LaserTowerState TowerState = LaserTowerState::Waiting;
    bool PictureShown = false;
    bool FenceOn = false;
    std::string SceneSeen;
    int Placed = 0;
    const Collision3D* Aimed = nullptr;
    Vec3 AimedAt;
    int FiringFrames = 0;
};

TEST_F(Level3Walkthrough, TheTankShootsItsWayFromTheYardToTheExitAndTheMainMenu)
{
    ASSERT_NE(Script(), nullptr);
    ASSERT_EQ(Script()->Step, 1);
    const auto alive = [this] { return Script()->FishCount() + Script()->SharkCount() + Script()->ShellCount(); };

    // The yard: volume 1 and its wave; volume 2 closes the gate behind and releases the next.
    BeginCapture();
    PutTank(0.0f, 5.0f);
    ASSERT_TRUE(WaitUntil([&] { return AtStep(3); }, 3.0f)) << "the first wave comes";
    ASSERT_TRUE(FightUntil([&] { return AtStep(4); }, 30.0f)) << alive() << " enemies of the first wave live";
    PutTank(0.0f, 50.0f);
    ASSERT_TRUE(WaitUntil([&] { return AtStep(6); }, 3.0f)) << Script()->Step;
    ASSERT_TRUE(FightUntil([&] { return AtStep(7); }, 40.0f)) << alive() << " enemies of the second wave live";
    // Inside: volume 3 closes the entrance, volume 5 wakes the lift room.
    PutTank(0.0f, 90.0f);
    Tick();
    PutTank(0.0f, 100.0f);
    ASSERT_TRUE(WaitUntil([&] { return AtStep(11); }, 3.0f)) << Script()->Step;
    ASSERT_TRUE(FightUntil([&] { return AtStep(12) && alive() == 0; }, 40.0f)) << alive() << " live in the lift room";

    // The lift: the drop with the bridge falling, then the floors, each wave shot from the lift
    // through its open door.
    PutTank(0.0f, 150.0f);
    ASSERT_TRUE(WaitUntil([&] { return AtStep(16); }, 12.0f)) << Script()->Step;
    ASSERT_TRUE(FightUntil([&] { return AtStep(19); }, 40.0f)) << alive() << " live on floor 1, step " << Script()->Step;
    ASSERT_TRUE(FightUntil([&] { return AtStep(22); }, 40.0f)) << alive() << " live on floor 2, step " << Script()->Step;
    ASSERT_TRUE(WaitUntil([&] { return AtStep(23); }, 6.0f)) << Script()->Step;
    EXPECT_NEAR(Tank()->GetWorldPosition().y, 30.0f, 1e-3f) << "the tank rode up to the top";

    // The upper factory: two doors close behind, the heli-sharks open the way on, the laser room,
    // the end door and the exit.
    PutTank(22.0f, 150.0f);
    Tick();
    PutTank(38.0f, 150.0f);
    ASSERT_TRUE(WaitUntil([&] { return AtStep(26); }, 3.0f)) << Script()->Step;
    ASSERT_TRUE(FightUntil([&] { return AtStep(27); }, 40.0f)) << alive() << " heli-sharks live";
    PutTank(80.0f, 150.0f);
    Tick();
    PutTank(96.0f, 150.0f);
    ASSERT_TRUE(WaitUntil([&] { return Script()->FishCount() > 0; }, 3.0f)) << "the laser room's wave comes";
    ASSERT_TRUE(FightUntil([&] { return alive() == 0; }, 40.0f)) << alive() << " live in the laser room";
    EXPECT_EQ(alive(), 0);
    PutTank(112.0f, 150.0f);
    ASSERT_TRUE(WaitUntil([&] { return AtStep(Lvl3_LevelMgr::LastStep); }, 2.0f)) << Script()->Step;
    PutTank(128.0f, 150.0f);
    ASSERT_TRUE(WaitUntil([&] { return InSceneNamed("FinalMainMenu.scn"); }, 8.0f)) << GetSceneName();
    const std::string printed = EndCapture();
    EXPECT_EQ(printed.find("Level 3 Manager:"), std::string::npos) << printed;

    const std::vector<std::string> expected = {
        "level3.scn",
        "wave WaveA",
        "open NoEntryGate",
        "close NoEntryGate",
        "wave WaveB",
        "wave WaveBSharks",
        "open FactoryEntrance",
        "close FactoryEntrance",
        "wave LiftRoomWave",
        "wave LiftRoomSharks",
        "south door shut",
        "lift 0 to -120 in 2.25 s",
        "lift arrived at -120",
        "tank landed",
        "tower spinning",
        "bridge fallen",
        "lift -120 to -90 in 3 s",
        "lift arrived at -90",
        "west door open",
        "wave Floor1Wave",
        "wave Floor1Shells",
        "lift -90 to -30 in 3 s",
        "west door shut",
        "lift arrived at -30",
        "north door open",
        "wave Floor2Wave",
        "lift -30 to 30 in 3 s",
        "north door shut",
        "lift arrived at 30",
        "east door open",
        "tower stopped",
        "close FactoryLvl2DoorLeftInner",
        "close FactoryLvl2DoorLeft",
        "wave UpperSharks",
        "open FactoryLvl2DoorRight",
        "close FactoryLvl2DoorRight",
        "close FactoryLvl2LaserDoor",
        "wave LaserRoomWave",
        "laser fence on",
        "open FactoryLvl2EndDoor",
        "exit picture",
        "FinalMainMenu.scn",
    };
    std::string got;
    for (const std::string& line : Commands)
        got += line + "\n";
    EXPECT_EQ(Commands, expected) << got;
    EXPECT_GT(FiringFrames, 0);
    std::printf("level 3 walkthrough: the tank put down %d times, the gun fired in %d frames\n", Placed,
                FiringFrames);
}

} // namespace
