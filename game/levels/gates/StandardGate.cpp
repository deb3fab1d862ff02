/*
 * Moves a gate's target along one axis when Open or Close events arrive on the gate object's Event
 * component. The handlers don't move anything themselves: they record a start, an end and a signed
 * speed, then set a moving state, and Update advances the coordinate until it reaches the end,
 * settles the state and dispatches the report on that same component. The target is linked either
 * by name from the gate or by the target's tag, and movement and collider changes find it through
 * TargetObject. TravelStart, TravelEnd and TravelSpeed are shared by the handlers, the stepping
 * code and SetGateState, so a change to one affects the others.
 */
#include "game/levels/gates/StandardGate.h"

#include "engine/core/audio/Audio.h"
#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/Registration.h"
#include "engine/core/events/Event.h"
#include "engine/core/events/HandleMemberCallback.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/FieldText.h"
#include "engine/app/Engine.h"
#include "game/rules/StandardGateEvent.h"
#include "game/levels/gates/StandardGateTarget.h"

#include <algorithm>
#include <cmath>
#include <cstring>

REGISTER_COMPONENT(StandardGate);

namespace
{
// Below this a Duration is no time at all: the move ends in its first update.
constexpr float MinDuration = 1.0f / 8388608.0f;

constexpr struct
{
    GateState State;
    const char* Text;
} GateStateTexts[] = {
    {GateState::INACTIVE, "INACTIVE"}, {GateState::OPENED, "OPENED"}, {GateState::OPENING, "OPENING"},
    {GateState::CLOSED, "CLOSED"},     {GateState::CLOSING, "CLOSING"},
};
} // namespace

const char* GateStateText(GateState state)
{
    for (const auto& entry : GateStateTexts)
        if (entry.State == state)
            return entry.Text;
    return "UNKNOWN";
}

// False means there was no gate or it had no Event component. True means only that the command was
// dispatched: a gate that is inactive or already in the wanted state still ignores it.
bool SendGateEvent(GameObject* gate, StandardGateEventCode code)
{
    Event* events = gate ? gate->GetEvent() : nullptr;
    if (!events)
        return false;
    StandardGateEventType event(code);
    events->Dispatch(event);
    return true;
}

// Returns a reference into the position, so assigning to the result moves the transform directly.
// Callers that write through it must also set the transform's Dirty flag.
float& StandardGate::SelectAxis(Vec3& position, char axis)
{
    if (axis == 'x')
        return position.x;
    if (axis == 'z')
        return position.z;
    return position.y;
}

// Resolved anew on each call, so when the Target handle yields null the gate's own object takes
// its place, even in the middle of a move.
GameObject* StandardGate::TargetObject() const
{
    if (GameObject* target = Target.Get())
        return target;
    return GetOwner();
}

void StandardGate::Init()
{
    GameObject* owner = GetOwner();
    if (!owner)
        return;
    Event* events = owner->GetEvent();
    if (!events)
        events = static_cast<Event*>(owner->AddComponent(Event::ClassTypeId));
    EventHandle = CompHandle<Event>(events);
    if (events)
    {
        events->Subscribe(StandardGateEventType::KeyOf(StandardGateEventCode::Open),
                          EventMemberCallback<StandardGate>(CompHandle<StandardGate>(this), &StandardGate::Open));
        events->Subscribe(StandardGateEventType::KeyOf(StandardGateEventCode::Close),
                          EventMemberCallback<StandardGate>(CompHandle<StandardGate>(this), &StandardGate::Close));
    }
    if (!Target.Get())
    {
        GateName = owner->GetName();
        Target = GameObjectHandle();
    }
    // Only OPENED starts passable. INACTIVE and both moving states start solid, because a moving
    // gate blocks the way until it has fully opened.
    if (GameObject* target = TargetObject(); target && target->GetCollision3D())
        SetTargetSolid(target, State != GateState::OPENED);
    AudioHandle = CompHandle<Audio>(owner->GetAudio());
}

void StandardGate::Update(float dt)
{
    if (State == GateState::OPENING)
        MoveTarget(dt, GateState::OPENED, static_cast<int32_t>(StandardGateEventCode::Opened));
    else if (State == GateState::CLOSING)
        MoveTarget(dt, GateState::CLOSED, static_cast<int32_t>(StandardGateEventCode::Closed));
}

void StandardGate::PlaySound()
{
    if (Audio* audio = AudioHandle.Get())
        audio->Play();
}

// A target without a collider is left alone entirely: its children are not switched either.
void StandardGate::SetTargetSolid(GameObject* target, bool solid)
{
    if (!target)
        return;
    Collision3D* collider = target->GetCollision3D();
    if (!collider)
        return;
    collider->SetActive(solid);
    target->SetChildrenActive(solid);
}

bool StandardGate::MayTouchColliders() const
{
    // While the scene is read, GateState is applied before the gate's children exist, so to the
    // gate's own object; switching that object's collider off then would leave it off for good
    // once the real target links. Init sets the own object's collider when no target links.
    return Started || Target.Get() != nullptr;
}

// Close and Open mirror each other: a standing gate gets a new travel measured from its present
// coordinate, while a gate moving the other way is turned round where it is.
void StandardGate::Close(const EventType&)
{
    // Subscriptions do not look at the Active flag, so a switched-off gate is kept still here.
    if (!IsActive() || State == GateState::INACTIVE || State == GateState::CLOSED || State == GateState::CLOSING)
        return;
    PlaySound();
    if (State == GateState::OPENING)
    {
        // Turning round reuses the ends already stored, so the gate returns to exactly where it
        // set out. Opening from 4 to 0 at speed -2 and turned at 1, it gets start 0, end 4 and
        // speed 2, and arrives after 1.5 seconds. The collider needs no change, since it is
        // switched off only on arrival at OPENED.
        std::swap(TravelStart, TravelEnd);
        TravelSpeed = -TravelSpeed;
        State = GateState::CLOSING;
        return;
    }
    GameObject* target = TargetObject();
    Transform* transform = target ? target->GetTransform() : nullptr;
    if (!transform)
        return;
    const float c = SelectAxis(transform->Position, Axis);
    TravelStart = c;
    TravelEnd = c + Displacement;
    // The sign comes from Displacement, so a negative one closes downwards. Displacement 6 over
    // Duration 2 gives 3 units a second; 0 marks a move that MoveTarget ends in its first step.
    TravelSpeed = Duration < MinDuration ? 0.0f : Displacement / Duration;
    // Closing turns solid before the first step, whereas opening stays solid until the last one,
    // so the gate blocks during both moves.
    SetTargetSolid(target, true);
    State = GateState::CLOSING;
}

void StandardGate::Open(const EventType&)
{
    if (!IsActive() || State == GateState::INACTIVE || State == GateState::OPENED || State == GateState::OPENING)
        return;
    PlaySound();
    if (State == GateState::CLOSING)
    {
        std::swap(TravelStart, TravelEnd);
        TravelSpeed = -TravelSpeed;
        State = GateState::OPENING;
        return;
    }
    GameObject* target = TargetObject();
    Transform* transform = target ? target->GetTransform() : nullptr;
    if (!transform)
        return;
    const float c = SelectAxis(transform->Position, Axis);
    TravelStart = c;
    // With the target at 4, Displacement 4 and Duration 2, the end is 0 and the speed -2, the
    // exact reverse of closing from 0.
    TravelEnd = c - Displacement;
    TravelSpeed = Duration < MinDuration ? 0.0f : -(Displacement / Duration);
    State = GateState::OPENING;
}

void StandardGate::MoveTarget(float dt, GateState finalState, int32_t reportCode)
{
    GameObject* target = TargetObject();
    Transform* transform = target ? target->GetTransform() : nullptr;
    if (!transform)
        return;
    float& coordinate = SelectAxis(transform->Position, Axis);
    // The new value is tested before it is written, so an overshoot never reaches the transform:
    // from 3.9 at speed 2, a dt of 0.1 gives 4.1, which is past an end of 4, and the target is put
    // at 4.
    const float c = coordinate + TravelSpeed * dt;
    // A speed of 0 is a gate of no Duration or no Displacement: it arrives at once (a division
    // would give an infinite or undefined speed that never reaches the end).
    const bool ended = TravelSpeed == 0.0f || !std::isfinite(c) || (TravelSpeed < 0.0f && c <= TravelEnd) ||
                       (TravelSpeed > 0.0f && c >= TravelEnd);
    transform->Dirty = 1;
    if (!ended)
    {
        coordinate = c;
        return;
    }
    // Landing exactly on the end keeps repeated moves from drifting, because the next command
    // measures its travel from this coordinate.
    coordinate = TravelEnd;
    // The state must be final before the report goes out: a listener that answers Opened with
    // Close then starts a fresh closing travel instead of reversing one that is already over.
    State = finalState;
    if (finalState == GateState::OPENED)
        SetTargetSolid(target, false);
    if (Event* events = EventHandle.Get())
    {
        StandardGateEventType report(reportCode);
        events->Dispatch(report);
    }
    if (Audio* audio = AudioHandle.Get(); audio && audio->IsPlaying())
        audio->Stop();
}

void StandardGate::SetGateName(const std::string& name)
{
    if (name == GateName)
        return;
    GameObject* owner = GetOwner();
    if (!owner)
        return;
    if (GameObject* current = Target.Get())
        current->RemoveComponent(StandardGateTarget::ClassTypeId);
    // The gate's own name means that it moves itself, so the handle is cleared and TargetObject
    // falls back to the owner.
    if (name == owner->GetName())
    {
        Target = GameObjectHandle();
        GateName = name;
        return;
    }
    Transform* own = owner->GetTransform();
    Transform* found = own ? Engine::Instance()->Transforms.FindInSubtree(own, name.c_str()) : nullptr;
    GameObject* object = found ? found->GetOwner() : nullptr;
    // An object that already carries a tag is refused, so two gates cannot both claim it by name.
    if (!object || object->Get<StandardGateTarget>())
        return;
    auto* tag = static_cast<StandardGateTarget*>(object->AddComponent(StandardGateTarget::ClassTypeId));
    if (!tag)
        return;
    // AssignOriginName only stores the name. SetOriginName would search the ancestors, call back
    // into LinkTarget and replay the gate's state while this link is still being made.
    tag->AssignOriginName(owner->GetName());
    Target = GameObjectHandle(object);
    GateName = name;
}

// GateName is written only together with Target, so an equal name means the link already stands
// and nothing is done, even for a null object.
void StandardGate::LinkTarget(GameObject* object, const std::string& name)
{
    if (name == GateName)
        return;
    // The tag that links itself is never the one removed: it is still in its own setter.
    if (GameObject* current = Target.Get(); current && current != object)
        current->RemoveComponent(StandardGateTarget::ClassTypeId);
    if (!object)
    {
        Target = GameObjectHandle();
        GateName = name;
        return;
    }
    if (object->GetName().empty())
        return;
    Target = GameObjectHandle(object);
    GateName = name;
}

void StandardGate::SetGateState(const std::string& text)
{
    // A moving gate written to a checkpoint reads back as standing at the end it was heading
    // for; read as written, it would stay INACTIVE and never move again.
    bool opened;
    if (text == "OPENED" || text == "OPENING")
        opened = true;
    else if (text == "CLOSED" || text == "CLOSING")
        opened = false;
    else
        return;
    // The wanted state is one of the two standing ones, so a moving gate never matches it and is
    // placed at an end at once.
    const GateState wanted = opened ? GateState::OPENED : GateState::CLOSED;
    if (State == wanted)
        return;
    GameObject* target = TargetObject();
    Transform* transform = target ? target->GetTransform() : nullptr;
    if (transform)
    {
        float& coordinate = SelectAxis(transform->Position, Axis);
        switch (State)
        {
        case GateState::INACTIVE:
            // The first usable state does not move the target: where the scene put it becomes the
            // named end, and the other end is worked out. Read as CLOSED at 4 with Displacement 4,
            // the gate gets TravelEnd 4 and TravelStart 0.
            TravelEnd = coordinate;
            TravelStart = opened ? coordinate + Displacement : coordinate - Displacement;
            break;
        case GateState::OPENING:
            // While opening, TravelEnd is the open end and TravelStart the closed one; while
            // closing it is the other way round.
            coordinate = opened ? TravelEnd : TravelStart;
            break;
        case GateState::CLOSING:
            coordinate = opened ? TravelStart : TravelEnd;
            break;
        default: // from the other end
            // Continuing the example of a gate read as CLOSED at 4: set to OPENED, it jumps to 0,
            // and the swap leaves start 4 and end 0, ready for a jump back.
            coordinate = TravelStart;
            std::swap(TravelStart, TravelEnd);
            TravelSpeed = -TravelSpeed;
            break;
        }
        transform->Dirty = 1;
    }
    if (MayTouchColliders())
        SetTargetSolid(target, !opened);
    // Written last because the switch above needs the previous state to know which stored end is
    // which.
    State = wanted;
}

void StandardGate::SetDuration(float value)
{
    // A negative value would fall below MinDuration and end the move at once; stored as 2, a
    // Duration of -2 takes two seconds.
    Duration = std::fabs(value);
}

void StandardGate::BuildFields()
{
    using namespace FieldText;
    using G = StandardGate;
    AddField(MakeFieldDescriptor<G>("GateName", FieldKind::Plain, &StringToText<G>, &StringFromText<G>,
                                    &G::GetGateName, &G::SetGateName));
    // The getter type is spelled out because GetGateState returns its string by value, unlike
    // GetGateName, which returns a reference.
    AddField(MakeFieldDescriptor<G>("GateState", FieldKind::Plain, &StringToText<G, std::string (G::*)() const>,
                                    &StringFromText<G>, &G::GetGateState, &G::SetGateState));
    AddField(MakeFieldDescriptor<G>("Displacement", FieldKind::Plain, &FloatToText<G>, &FloatByValueFromText<G>,
                                    &G::GetDisplacement, &G::SetDisplacement));
    AddField(MakeFieldDescriptor<G>("Duration", FieldKind::Plain, &FloatToText<G>, &FloatByValueFromText<G>,
                                    &G::GetDuration, &G::SetDuration));
    // Axis has a getter but no setter; the cast gives the null pointer a type from which the
    // template can be deduced.
    AddField(MakeFieldDescriptor<G>("Axis", FieldKind::Plain, &CharToText<G>, &EmptyHandlerArg, &G::GetAxis,
                                    static_cast<void (G::*)(char)>(nullptr)));
}
