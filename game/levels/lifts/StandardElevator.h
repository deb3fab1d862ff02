#pragma once
// A lift: moves its own object in a straight line from StartPosition to EndPosition (local
// positions), over Time seconds or at Speed, on Move commands (StandardElevatorEventType) that
// arrive through the object's Event component, and reports Arrived and Stopped there. A Move
// may carry a StandardElevatorEventData with new ends and timing; with Loops, a Move without one
// at the end sends the lift back. Anything standing on the lift as a child object rides with it,
// and so does the player's tank standing on the deck (the lift's own Collision3D box): its origin
// inside the box's outline and between the box's bottom and StandHeight above its top. The tank
// keeps no height of its own, so without this the deck would rise through it.
//
// Setting StartPosition or EndPosition (outside a move) puts the lift at StartPosition and sets
// up the whole travel; Speed is read only by a speed-based lift and Time only by a time-based one.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/base/math/Vec3.h"

#include <cstdint>
#include <string>
#include <vector>

class Event;
class EventType;
class Transform;

namespace ComponentNames
{
inline constexpr char StandardElevator[] = "StandardElevator";
}

enum class LiftState : int32_t
{
    INACTIVE = 0,
    STOPPED = 1,
    MOVING = 2,
};

// "INACTIVE", "STOPPED", "MOVING"; "UNKNOWN" for any other value.
const char* LiftStateText(LiftState state);

class StandardElevator : public GameComponent<StandardElevator, ComponentNames::StandardElevator>
{
public:
    // The smallest speed or time, 2^-23.
    static constexpr float Epsilon = 1.0f / 8388608.0f;
    // The colliders that ride on the deck: the player's tank.
    static constexpr int32_t RiderLayer = 3;
    // How far above the deck's top a rider still stands on it (it may lag a step behind).
    static constexpr float StandHeight = 0.5f;

    // Takes (or makes) the object's Event component and subscribes Move and Stop.
    void Init() override;
    // While MOVING: a step along DeltaPosition; the step that reaches the end snaps there,
    // stops and reports Arrived.
    void Update(float dt) override;

    void Move(const EventType& event);
    void Stop(const EventType& event);

    // Puts the lift at StartPosition and sets up the travel to EndPosition.
    void ComputeMotion();
    // Swaps the ends and starts back from where the lift stands.
    void SwapEnds();

    Vec3 GetStartPosition() const { return StartPosition; }
    void SetStartPosition(Vec3 position);
    Vec3 GetEndPosition() const { return EndPosition; }
    void SetEndPosition(Vec3 position);
    bool GetIsTimeBased() const { return IsTimeBased; }
    void SetIsTimeBased(bool timeBased) { IsTimeBased = timeBased; }
    float GetSpeed() const { return Speed; }
    // Speed-based only: the new speed, re-aimed from where the lift stands.
    void SetSpeed(float speed);
    float GetTime() const { return Time; }
    // Time-based only: the new time for the whole travel.
    void SetTime(float time);
    bool GetLoops() const { return Loops; }
    void SetLoops(bool loops) { Loops = loops; }
    Vec3 GetDeltaPosition() const { return DeltaPosition; }
    float GetDistanceRemaining() const { return DistanceRemaining; }
    std::string GetLiftState() const { return LiftStateText(State); }
    // "STOPPED" stops without a report; "MOVING" starts the lift when it has distance left or
    // loops; other texts change nothing.
    void SetLiftState(const std::string& text);

    // "StartPosition", "EndPosition", "IsTimeBased", "Speed", "Time", "Loops", "DeltaPosition",
    // "DistanceRemaining", "LiftState" after "Active".
    static void BuildFields();

    Vec3 StartPosition;
    Vec3 EndPosition;
    bool IsTimeBased = true;
    float Speed = 0.0f;
    float Time = 0.0f;
    bool Loops = false;
    Vec3 DeltaPosition;
    float DistanceRemaining = 0.0f;
    LiftState State = LiftState::INACTIVE;

    CompHandle<Event> EventHandle;

private:
    // The riders standing on the deck before this frame's step, into Riders.
    void FindRiders();
    // Moves them by the lift's step from one local position to the other.
    void CarryRiders(const Vec3& from, const Vec3& to);
    std::vector<Transform*> Riders; // only within one Update

    void Report(int32_t code);
    // The lift object's local position, or null without a Transform.
    Vec3* Position() const;
    void PlaceAt(const Vec3& position);
};
