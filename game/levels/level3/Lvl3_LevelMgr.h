#pragma once
// The script of level 3, the factory. It sits on the level's manager object beside the standard
// level manager (creating one there when missing) and drives the level through objects found by
// name: gates that close behind the tank and open once a wave is destroyed, the bridge to the
// lift that falls away with one piece turning over, the lift that drops with the tank and then
// carries it up past two floors of waves to the top, the four door colliders around the lift,
// the laser tower on the lift and the wave holders. It listens to the trigger volumes by their
// EventId, to the lift's Arrived report and to the live enemy counts of the level manager.
//
// The script as played (Step):
//   0 -> 1  the tank "PTank_Mk_X" is there
//   1 -> 4  volume 1, a wave appears and is destroyed: "NoEntryGate" opens
//   4 -> 7  volume 2 closes it; the next wave (and every heli-shark) destroyed opens "FactoryEntrance"
//   7 -> 10 volume 3 closes it, volume 5 is the lift room
//   10 -> 15 the room cleared and the tank on the lift (volume 6): the south door closes, the
//           bridge falls, the lift drops with the tank; on landing the camera shakes and the
//           lift's laser tower starts
//   15 -> 23 six seconds on the lift rises to floor 1 ("TActivate1", west door), floor 2
//           ("TActivate2", north door) and the top (east door, the tower stops), each floor
//           left once its wave is destroyed and the tank is back on the lift
//   23 -> 32 volumes 7 and 8 close two doors, a heli-shark wave opens "FactoryLvl2DoorRight",
//           volume 9 closes it, volume 10 closes the laser door and releases the laser room,
//           volume 11 opens the end door
//
// The counts are compared with "at most" rather than "equal", so an enemy destroyed before it was
// counted cannot hold the script for good. A gate, wave holder or tower that is missing prints
// "Level 3 Manager: <name> couldn't be found." once and the script goes on without it.

#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/events/Event.h"
#include "engine/core/objects/Transform.h"
#include "game/rules/Scenario.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class CameraShake;
class StandardLvlMgr;
class StandardElevatorEventData;

namespace ComponentNames
{
inline constexpr char Lvl3_LevelMgr[] = "Lvl3_LevelMgr";
}

enum class Lvl3Door : int32_t
{
    North = 0,
    South = 1,
    East = 2,
    West = 3,
};

// One lift move: local positions and seconds.
struct Lvl3LiftMove
{
    float StartY;
    float EndY;
    float Seconds;
};

class Lvl3_LevelMgr : public GameComponent<Lvl3_LevelMgr, ComponentNames::Lvl3_LevelMgr>
{
public:
    static constexpr Lvl3LiftMove Drop{0.0f, -120.0f, 2.25f};
    static constexpr Lvl3LiftMove Rise1{-120.0f, -90.0f, 3.0f};
    static constexpr Lvl3LiftMove Rise2{-90.0f, -30.0f, 3.0f};
    static constexpr Lvl3LiftMove Rise3{-30.0f, 30.0f, 3.0f};
    static constexpr float BridgeFallSpeed = 47.5f; // units per second
    static constexpr float BridgeFloor = -170.0f;
    static constexpr float BridgeTurnRate = 60.0f; // degrees per second
    static constexpr float BridgeTurnEnd = 180.0f;
    static constexpr float TankFallSpeed = 52.5f;
    static constexpr float TankFloor = -120.0f;
    static constexpr float CarriedLift = 2.5f; // a carried drop's height above the lift
    static constexpr int32_t LastStep = 32;

    void Init() override;
    void Update(float dt) override;

    // TriggerEventType codes 1, 2 and 5 on the global bus.
    void OnTriggerEnter(const EventType& event);
    void OnTriggerExit(const EventType& event);
    void OnDropEnter(const EventType& event);
    // The lift's Arrived, on its Event component.
    void OnLiftArrived(const EventType& event);

    // The live counts of the level manager; 0 without one.
    int32_t FishCount() const;
    int32_t SharkCount() const;
    int32_t ShellCount() const;

    void UpdateBridgeFall(float dt);
    void UpdateTankFall(float dt);
    void CarryWithLift();

    int32_t Step = 0;
    int32_t CountAtTrigger = 0;
    bool OnLift = false;
    bool TankLanded = false;
    float DropDelay = 1.0f;
    float RiseDelay = 6.0f;
    float BridgeAngle = 0.0f; // degrees

    CompHandle<StandardLvlMgr> Manager;
    CompHandle<Transform> Bridge;
    CompHandle<Transform> Lift;
    CompHandle<Event> LiftEvent;
    CompHandle<Collision3D> Doors[4];
    CompHandle<Transform> Tank;
    CompHandle<CameraShake> Shake;
    // The drops riding on the lift.
    std::vector<CompHandle<Transform>> Carried;

    ScenarioSubscription EnterSubscription;
    ScenarioSubscription ExitSubscription;
    ScenarioSubscription DropSubscription;

private:
    // Dispatches the gate code on the named object's Event component; a missing gate is
    // reported (once) and counts as done, so the level goes on without it.
    void CommandGate(const char* name, int32_t code);
    void SendLift(const Lvl3LiftMove& move);
    void StartShake();
    void CommandTower(bool start);
    void Activate(const char* name);
    void SetDoor(Lvl3Door door, bool active);
    // The lift at a floor: the wave holder's children released and its door opened, then the
    // wave step; a holder without a SpawnTrigger (or missing) leaves the door and skips the wave.
    void ArriveAtFloor(const char* holder, Lvl3Door door, int32_t waveStep);
    void ReportMissing(const char* name);

    std::set<std::string> Reported;
};
