#pragma once
// A gate: slides its target (a child named by GateName, tagged with StandardGateTarget, or the
// gate's own object when there is none) along one local axis between a closed and an open
// coordinate. Commands Close and Open arrive as StandardGateEventType on the gate object's Event
// component; the gate reports Closed and Opened there when a move ends. While open, the target's
// collider and its direct children are switched off, so an open gate lets the tank pass.
//
// Closing adds Displacement to the coordinate, opening subtracts it; Duration is the seconds of
// one full travel. A gate whose scene set no usable GateState stays INACTIVE and ignores both
// commands, as does a gate whose component is switched off.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/GameObjectHandle.h"
#include "engine/base/math/Vec3.h"

#include <cstdint>
#include <string>

class Audio;
class Event;
class EventType;
class GameObject;
class Transform;

namespace ComponentNames
{
inline constexpr char StandardGate[] = "StandardGate";
}

enum class GateState : int32_t
{
    INACTIVE = 0,
    OPENED = 1,
    OPENING = 2,
    CLOSED = 3,
    CLOSING = 4,
};

// "INACTIVE", "OPENED", "OPENING", "CLOSED", "CLOSING"; "UNKNOWN" for any other value.
const char* GateStateText(GateState state);

class StandardGate : public GameComponent<StandardGate, ComponentNames::StandardGate>
{
public:
    // Takes (or makes) the gate object's Event component and subscribes Open, then Close; an
    // unlinked gate takes its own object as the target and its name as GateName; the target's
    // collider and children are set for the state; keeps the object's Audio when it has one.
    void Init() override;
    // Steps a running move.
    void Update(float dt) override;

    // The command handlers (codes 1 and 2).
    void Close(const EventType& event);
    void Open(const EventType& event);

    // Looks the name up in the gate's own subtree and tags the object found as the target. The
    // gate's own name unlinks the target; a name not found leaves the link as it was.
    void SetGateName(const std::string& name);
    const std::string& GetGateName() const { return GateName; }
    // Links an object directly (the tag of a target read after its gate): a null object unlinks.
    void LinkTarget(GameObject* object, const std::string& name);
    // Only "OPENED" and "CLOSED" act: they place the target at that end at once. A gate saved
    // while moving is read as standing at the end it was heading for.
    void SetGateState(const std::string& text);
    std::string GetGateState() const { return GateStateText(State); }
    float GetDisplacement() const { return Displacement; }
    void SetDisplacement(float value) { Displacement = value; }
    float GetDuration() const { return Duration; }
    // Stores the absolute value.
    void SetDuration(float value);
    char GetAxis() const { return Axis; }

    // The member of a position that Axis selects: 'x', 'z', otherwise y.
    static float& SelectAxis(Vec3& position, char axis);

    // The linked target, or the gate's own object; null when neither resolves.
    GameObject* TargetObject() const;

    // "GateName", "GateState", "Displacement", "Duration", "Axis" after "Active".
    static void BuildFields();

    std::string GateName;
    GateState State = GateState::INACTIVE;
    float Displacement = 0.0f;
    float Duration = 0.0f;
    char Axis = 'y';

    GameObjectHandle Target;
    CompHandle<Event> EventHandle;
    CompHandle<Audio> AudioHandle;
    float TravelStart = 0.0f;
    float TravelSpeed = 0.0f;
    float TravelEnd = 0.0f;

private:
    // One step: the target moves by TravelSpeed x dt; at or past TravelEnd it stands there, the
    // state becomes finalState (colliders off when opened) and the report goes out at once.
    void MoveTarget(float dt, GateState finalState, int32_t reportCode);
    // The target's collider and its direct children, when the target has a collider.
    void SetTargetSolid(GameObject* target, bool solid);
    // Whether the state's collider changes may be applied: not while the scene is still being
    // read and the target is only the gate's own object for want of a link.
    bool MayTouchColliders() const;
    // Plays the gate's sound when it has one.
    void PlaySound();
};
