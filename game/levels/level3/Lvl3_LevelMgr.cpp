/*
 * Runs the level as one state machine on Step, moved on from three sides: Update polls enemy
 * counts, timers and the falls, the trigger handlers react to volumes, and OnLiftArrived reacts to
 * the lift. A handler acts when Step is one it expects, so an event that comes in another step
 * changes nothing. Init has to run first, since it subscribes the handlers and takes the handles
 * to bridge, lift and doors; the tank and the camera shake are picked up later, in step 0.
 * CountAtTrigger carries the enemy count from before a wave to the steps that wait for it, and
 * OnLift tells them whether the tank is aboard.
 */
#include "game/levels/level3/Lvl3_LevelMgr.h"

#include "engine/app/Engine.h"
#include "engine/core/components/Registration.h"
#include "engine/core/events/HandleMemberCallback.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "game/rules/EnemyEvents.h"
#include "game/enemies/hazards/LaserTowerMain.h"
#include "game/levels/StandardLvlMgr.h"
#include "game/rules/StandardGateEvent.h"
#include "game/levels/lifts/StandardElevatorEvent.h"
#include "game/levels/triggers/SpawnTrigger.h"
#include "game/rules/TriggerEvent.h"
#include "game/presentation/CameraShake.h"

#include <algorithm>
#include <cstdio>

REGISTER_COMPONENT(Lvl3_LevelMgr);

namespace
{
// Indexed by Lvl3Door, so the order North, South, East, West must stay the same here, in DoorLines
// and in the enum; otherwise SetDoor would switch the wrong collider.
constexpr const char* DoorNames[4] = {"collider_gatenorth", "collider_gatesouth", "collider_gateeast",
                                      "collider_gatewest"};
constexpr const char* DoorLines[4] = {
    "Level 3 Manager: Lift has no North door component!\n", "Level 3 Manager: Lift has no South door component!\n",
    "Level 3 Manager: Lift has no East door component!\n", "Level 3 Manager: Lift has no West door component!\n"};

// Treats an empty handle and a component whose Alive flag is off alike, so callers need a single
// null test.
template <typename T> T* Live(const CompHandle<T>& handle)
{
    T* component = handle.Get();
    return component && component->Alive ? component : nullptr;
}

bool HasEvent(const GameObject* object)
{
    return object && object->GetEvent();
}

// An event without trigger data gives -1, which matches no volume: in step 4 the key built in
// OnTriggerEnter becomes 399, and no case has that.
int32_t EventIdOf(const EventType& event)
{
    const TriggerEventData* data = TriggerDataOf(event);
    return data ? data->EventId : -1;
}

bool InSteps(int32_t step, int32_t first, int32_t last)
{
    return step >= first && step <= last;
}
} // namespace

void Lvl3_LevelMgr::Init()
{
    GameObject* owner = GetOwner();
    StandardLvlMgr* manager = owner ? owner->Get<StandardLvlMgr>() : nullptr;
    if (owner && !manager)
    {
        manager = static_cast<StandardLvlMgr*>(StandardLvlMgr::Create(owner->Index));
        owner->AttachCustomComponent(manager);
    }
    Manager = CompHandle<StandardLvlMgr>(manager);

    EnterSubscription.Reset(MakeCallbackCell(this, &Lvl3_LevelMgr::OnTriggerEnter));
    EnterSubscription.Subscribe(TriggerEventType::KeyOf(TriggerEventCode::PlayerEnter));
    ExitSubscription.Reset(MakeCallbackCell(this, &Lvl3_LevelMgr::OnTriggerExit));
    ExitSubscription.Subscribe(TriggerEventType::KeyOf(TriggerEventCode::PlayerExit));
    DropSubscription.Reset(MakeCallbackCell(this, &Lvl3_LevelMgr::OnDropEnter));
    DropSubscription.Subscribe(TriggerEventType::KeyOf(TriggerEventCode::Layer8Enter));

    Step = 0;
    CountAtTrigger = 0;
    OnLift = false;
    DropDelay = 1.0f;
    RiseDelay = 6.0f;
    // Emptied so that a name still missing after another Init is printed again.
    Reported.clear();
    Carried.clear();

    GameObject* bridge = FindGameObject("_elevatorBridgeGrp");
    Bridge = CompHandle<Transform>(bridge ? bridge->GetTransform() : nullptr);
    if (!bridge)
        std::printf("Level 3 Manager: Falling platform couldn't be found.\n");

    GameObject* lift = FindGameObject("_elevatorGrp");
    Transform* liftTransform = lift ? lift->GetTransform() : nullptr;
    if (!lift)
        std::printf("Level 3 Manager: Lift couldn't be found.\n");
    else
    {
        Lift = CompHandle<Transform>(liftTransform);
        LiftEvent = CompHandle<Event>(lift->GetEvent());
        if (Event* events = lift->GetEvent())
            events->Subscribe(StandardElevatorEventType::KeyOf(StandardElevatorEventCode::Arrived),
                              EventMemberCallback<Lvl3_LevelMgr>(CompHandle<Lvl3_LevelMgr>(this),
                                                                 &Lvl3_LevelMgr::OnLiftArrived));
        else
            std::printf("Level 3 Manager: Lift has no event component!\n");
        if (!liftTransform)
            std::printf("Level 3 Manager: Lift has no transform component!\n");
        else
        {
            // A door that is not found leaves an empty handle, which SetDoor skips, so the script
            // also runs with fewer than four doors.
            for (int32_t i = 0; i < 4; ++i)
            {
                Transform* door = Engine::Instance()->Transforms.FindInSubtree(liftTransform, DoorNames[i]);
                GameObject* doorObject = door ? door->GetOwner() : nullptr;
                Collision3D* collider = doorObject ? doorObject->GetCollision3D() : nullptr;
                Doors[i] = CompHandle<Collision3D>(collider);
                if (!collider)
                    std::printf("%s", DoorLines[i]);
            }
            // An active collider is a shut door. South starts open as the way onto the lift and is
            // shut in step 12, once the tank is aboard.
            SetDoor(Lvl3Door::North, true);
            SetDoor(Lvl3Door::South, false);
            SetDoor(Lvl3Door::East, true);
            SetDoor(Lvl3Door::West, true);
        }
    }

    BridgeAngle = 0.0f;
    TankLanded = false;
}

// Without a live manager the 0 makes the steps that wait for a wave to appear hold, while the
// steps that wait for its end pass on this count.
int32_t Lvl3_LevelMgr::FishCount() const
{
    const StandardLvlMgr* manager = Live(Manager);
    return manager ? manager->GetLiveEnemyCount(EnemyKind::FishTank) : 0;
}

int32_t Lvl3_LevelMgr::SharkCount() const
{
    const StandardLvlMgr* manager = Live(Manager);
    return manager ? manager->GetLiveEnemyCount(EnemyKind::HeliShark) : 0;
}

int32_t Lvl3_LevelMgr::ShellCount() const
{
    const StandardLvlMgr* manager = Live(Manager);
    return manager ? manager->GetLiveEnemyCount(EnemyKind::ShellFish) : 0;
}

void Lvl3_LevelMgr::ReportMissing(const char* name)
{
    if (Reported.insert(name).second)
        std::printf("Level 3 Manager: %s couldn't be found.\n", name);
}

void Lvl3_LevelMgr::CommandGate(const char* name, int32_t code)
{
    GameObject* gate = FindGameObject(name);
    // A gate without an Event component could not receive the code, so it is handled like a
    // missing one.
    if (!HasEvent(gate))
    {
        ReportMissing(name);
        return;
    }
    SendGateEvent(gate, static_cast<StandardGateEventCode>(code));
}

// StandardElevator::Move puts the lift at StartY at once and travels from there, so a move has to
// begin where the one before ended: Drop ends at -120 and Rise1 starts there, Rise2 starts at -90
// and Rise3 at -30. A lift that is still moving ignores the message, and the step waiting for its
// Arrived would then not be left.
void Lvl3_LevelMgr::SendLift(const Lvl3LiftMove& move)
{
    Event* events = Live(LiftEvent);
    if (!events)
        return;
    StandardElevatorEventType event(
        StandardElevatorEventCode::Move,
        new StandardElevatorEventData({0.0f, move.StartY, 0.0f}, {0.0f, move.EndY, 0.0f}, true, move.Seconds, true, true));
    events->Dispatch(event);
}

void Lvl3_LevelMgr::StartShake()
{
    if (CameraShake* shake = Live(Shake))
        shake->Start(-1.0f);
}

void Lvl3_LevelMgr::CommandTower(bool start)
{
    GameObject* object = FindGameObject("LiftLaserTower");
    LaserTowerMain* tower = object ? object->Get<LaserTowerMain>() : nullptr;
    if (!tower)
    {
        ReportMissing("LiftLaserTower");
        return;
    }
    if (start)
        tower->Start();
    else
        tower->Stop();
}

void Lvl3_LevelMgr::Activate(const char* name)
{
    GameObject* object = FindGameObject(name);
    SpawnTrigger* trigger = object ? object->Get<SpawnTrigger>() : nullptr;
    if (trigger)
        trigger->ActivateChildren();
    else
        ReportMissing(name);
}

void Lvl3_LevelMgr::SetDoor(Lvl3Door door, bool active)
{
    if (Collision3D* collider = Live(Doors[static_cast<int32_t>(door)]))
        collider->SetActive(active);
}

void Lvl3_LevelMgr::Update(float dt)
{
    switch (Step)
    {
    case 0:
        // Looked for again in each update until the tank exists. TankCam is looked up just this
        // once, so without it StartShake does nothing for the rest of the level.
        if (GameObject* tank = FindGameObject("PTank_Mk_X"))
        {
            Tank = CompHandle<Transform>(tank->GetTransform());
            GameObject* camera = FindGameObject("TankCam");
            Shake = CompHandle<CameraShake>(camera ? camera->Get<CameraShake>() : nullptr);
            Step = 1;
        }
        break;
    case 2:
    case 5:
    case 17:
    case 20:
        // The wave has to show up before its end can be tested. With 2 enemies alive at the
        // trigger, the step waits for a third; the next step then waits until 2 or fewer are left.
        if (FishCount() > CountAtTrigger)
            ++Step;
        break;
    case 3:
        if (FishCount() <= CountAtTrigger)
        {
            CommandGate("NoEntryGate", static_cast<int32_t>(StandardGateEventCode::Open));
            Step = 4;
        }
        break;
    case 6:
        if (FishCount() <= CountAtTrigger && SharkCount() <= 0)
        {
            CommandGate("FactoryEntrance", static_cast<int32_t>(StandardGateEventCode::Open));
            Step = 7;
        }
        break;
    case 10:
        // Without this wait the still empty room would count as cleared at once.
        if (FishCount() > 0)
            Step = 11;
        break;
    case 11:
        if (FishCount() <= 0 && SharkCount() <= 0)
            Step = 12;
        break;
    case 12:
        if (OnLift)
        {
            SetDoor(Lvl3Door::South, true);
            // The fall begins in the same update that shuts the south door and goes on through
            // step 15. From height 0 it takes 170 / 47.5, about 3.6 seconds, longer than the 1
            // second of DropDelay, so the later steps must keep calling it.
            UpdateBridgeFall(dt);
            Step = 13;
        }
        break;
    case 13:
        UpdateBridgeFall(dt);
        DropDelay -= dt;
        if (DropDelay <= 0.0f)
        {
            DropDelay = 0.0f;
            SendLift(Drop);
            StartShake();
            Step = 14;
        }
        break;
    case 14:
        UpdateBridgeFall(dt);
        UpdateTankFall(dt);
        // From height 0 the tank needs 120 / 52.5, about 2.29 seconds, and the lift's Drop 2.25.
        // The lift then arrives first, which OnLiftArrived passes over, and the landing moves the
        // script on here.
        if (TankLanded)
        {
            StartShake();
            CommandTower(true);
            Step = 15;
        }
        break;
    case 15:
        UpdateBridgeFall(dt);
        // The 6 seconds run from the landing, well after the 2.25 second drop has ended, so the
        // lift is free to accept Rise1.
        RiseDelay -= dt;
        if (RiseDelay <= 0.0f)
        {
            RiseDelay = 0.0f;
            SendLift(Rise1);
            Step = 16;
        }
        break;
    case 16:
    case 19:
    case 22:
        // These steps end in OnLiftArrived, not here; until then the tank and the drops are set to
        // the lift's height in every update.
        CarryWithLift();
        break;
    case 18:
    case 21:
        // The tank must be aboard before the lift leaves, since CarryWithLift would otherwise pull
        // its height along from wherever it stands.
        if (OnLift && FishCount() <= CountAtTrigger && ShellCount() <= 0)
        {
            // Step 18 leaves floor 1 by the west door, step 21 floor 2 by the north door.
            SendLift(Step == 18 ? Rise2 : Rise3);
            SetDoor(Step == 18 ? Lvl3Door::West : Lvl3Door::North, true);
            ++Step;
        }
        break;
    case 25:
        // No stored count is needed for this wave: step 6 was left with no heli-shark alive, so
        // the test is against 0.
        if (SharkCount() > 0)
            Step = 26;
        break;
    case 26:
        if (SharkCount() <= 0)
        {
            CommandGate("FactoryLvl2DoorRight", static_cast<int32_t>(StandardGateEventCode::Open));
            Step = 27;
        }
        break;
    default:
        break;
    }
}

void Lvl3_LevelMgr::OnTriggerEnter(const EventType& event)
{
    const int32_t id = EventIdOf(event);
    constexpr auto close = static_cast<int32_t>(StandardGateEventCode::Close);
    constexpr auto open = static_cast<int32_t>(StandardGateEventCode::Open);
    // Volume 6 is handled apart because it holds over a range of steps and sets a flag instead of
    // moving the script on.
    if (id == 6 && (InSteps(Step, 10, 12) || InSteps(Step, 15, 22)))
    {
        OnLift = true;
        return;
    }
    // Step and volume form one key: 402 is volume 2 in step 4, and 2408 is volume 8 in step 24. A
    // volume entered too early or again later finds no case. The keys stay distinct as long as the
    // ids are below 100.
    switch (Step * 100 + id)
    {
    case 101:
        CountAtTrigger = FishCount();
        Step = 2;
        break;
    case 402:
        CommandGate("NoEntryGate", close);
        CountAtTrigger = FishCount();
        Step = 5;
        break;
    case 703:
        CommandGate("FactoryEntrance", close);
        Step = 9;
        break;
    case 905:
        Step = 10;
        break;
    case 2307:
        CommandGate("FactoryLvl2DoorLeftInner", close);
        Step = 24;
        break;
    case 2408:
        CommandGate("FactoryLvl2DoorLeft", close);
        Step = 25;
        break;
    case 2709:
        CommandGate("FactoryLvl2DoorRight", close);
        Step = 28;
        break;
    case 2810:
        CommandGate("FactoryLvl2LaserDoor", close);
        Activate("EH_LaserRm_MkIII");
        Step = 31;
        break;
    case 3111:
        CommandGate("FactoryLvl2EndDoor", open);
        Step = 32;
        break;
    default:
        break;
    }
}

void Lvl3_LevelMgr::OnTriggerExit(const EventType& event)
{
    // Exits in steps 13 to 15 are ignored, so leaving the volume during the drop and the wait does
    // not clear the flag that was set before it.
    if (EventIdOf(event) == 6 && (InSteps(Step, 10, 12) || InSteps(Step, 16, 22)))
        OnLift = false;
}

void Lvl3_LevelMgr::OnDropEnter(const EventType& event)
{
    const TriggerEventData* data = TriggerDataOf(event);
    if (!data || data->EventId != 6 || !data->Other)
        return;
    // Drops are taken on while the lift waits after a wave or rises to the next stop. There is no
    // exit handling for them: once listed, a drop rides until it is gone or the lift reaches the
    // top.
    if (Step != 18 && Step != 19 && Step != 21 && Step != 22)
        return;
    GameObject* drop = data->Other->GetOwner();
    if (Transform* transform = drop ? drop->GetTransform() : nullptr)
        Carried.push_back(CompHandle<Transform>(transform));
}

void Lvl3_LevelMgr::ArriveAtFloor(const char* holder, Lvl3Door door, int32_t waveStep)
{
    // The lift reports Arrived after it was put at its end position, and the next step no longer
    // carries. This last call sets tank and drops to the final height, for example -90 at floor 1.
    CarryWithLift();
    // Taken before the wave is released. Counted afterwards, the new enemies would be part of the
    // count, and the wave step would wait for still more of them.
    CountAtTrigger = FishCount();
    GameObject* object = FindGameObject(holder);
    SpawnTrigger* trigger = object ? object->Get<SpawnTrigger>() : nullptr;
    if (!trigger)
    {
        // No wave to wait for: the door stays shut and the lift waits only for the tank.
        if (!object)
            ReportMissing(holder);
        Step = waveStep + 1;
        return;
    }
    trigger->ActivateChildren();
    SetDoor(door, false);
    Step = waveStep;
}

void Lvl3_LevelMgr::OnLiftArrived(const EventType&)
{
    switch (Step)
    {
    case 14:
        if (TankLanded)
        {
            StartShake();
            CommandTower(true);
            Step = 15;
        }
        break;
    case 16:
        ArriveAtFloor("TActivate1", Lvl3Door::West, 17);
        break;
    case 19:
        ArriveAtFloor("TActivate2", Lvl3Door::North, 20);
        break;
    case 22:
        // The ride ends here, so everything is set to the top height once more before the list of
        // drops is emptied. OnLift is cleared by hand because exits from volume 6 are ignored from
        // step 23 on.
        CarryWithLift();
        SetDoor(Lvl3Door::East, false);
        CommandTower(false);
        Carried.clear();
        OnLift = false;
        Step = 23;
        break;
    default:
        break;
    }
}

void Lvl3_LevelMgr::UpdateBridgeFall(float dt)
{
    Transform* bridge = Live(Bridge);
    if (!bridge)
        return;
    // The exact comparison works because std::max ends the fall on BridgeFloor itself, not just
    // near it.
    if (bridge->Position.y != BridgeFloor)
    {
        Vec3 position = bridge->Position;
        position.y = std::max(position.y - BridgeFallSpeed * dt, BridgeFloor);
        bridge->SetPosition(position);
    }
    Transform* piece = Engine::Instance()->Transforms.FindInSubtree(bridge, "pt2_brkPlftm");
    if (piece && BridgeAngle != BridgeTurnEnd)
    {
        // The whole angle is kept and set anew instead of being added to the piece, and std::min
        // ends it at exactly 180, after 3 seconds at 60 degrees per second. Fall and turn finish
        // independently.
        BridgeAngle = std::min(BridgeAngle + BridgeTurnRate * dt, BridgeTurnEnd);
        piece->SetEulerDegrees(BridgeAngle, 0.0f, 0.0f);
    }
}

void Lvl3_LevelMgr::UpdateTankFall(float dt)
{
    Transform* tank = TankLanded ? nullptr : Live(Tank);
    if (!tank)
        return;
    // A tank that already stands on the floor height counts as landed without being moved.
    if (tank->Position.y == TankFloor)
    {
        TankLanded = true;
        return;
    }
    Vec3 position = tank->Position;
    position.y -= TankFallSpeed * dt;
    // A long frame may step past the floor: from -119 with dt 0.1 the tank would reach -124.25, so
    // it is set back to -120 and has landed.
    if (position.y < TankFloor)
    {
        position.y = TankFloor;
        TankLanded = true;
    }
    tank->SetPosition(position);
}

void Lvl3_LevelMgr::CarryWithLift()
{
    const Transform* lift = Live(Lift);
    if (!lift)
        return;
    // The lift's Position.y is written straight into the others' Position, so this relies on their
    // local heights being measured from the same level.
    const float liftY = lift->Position.y;
    if (Transform* tank = Live(Tank))
        tank->SetPosition({tank->Position.x, liftY, tank->Position.z});
    auto gone = [](const CompHandle<Transform>& handle) { return Live(handle) == nullptr; };
    // Destroyed or collected drops leave the list first; the loop below uses the remaining handles
    // without a null test.
    Carried.erase(std::remove_if(Carried.begin(), Carried.end(), gone), Carried.end());
    for (const CompHandle<Transform>& handle : Carried)
    {
        Transform* drop = Live(handle);
        drop->SetPosition({drop->Position.x, liftY + CarriedLift, drop->Position.z});
    }
}
