/*
 * Moves an object in a straight line between two points and takes along what stands on it.
 * Messages on the object's Event component start and stop it, and the same component sends its
 * reports back. ComputeMotion turns the two ends and a time or a speed into a velocity,
 * DeltaPosition, and a distance, DistanceRemaining; Update uses these up frame by frame and ends
 * exactly on EndPosition. DistanceRemaining outlives a stop, which is how a later Move can tell a
 * paused trip from a finished one.
 */
#include "game/levels/lifts/StandardElevator.h"

#include "engine/app/Engine.h"
#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/Registration.h"
#include "engine/core/events/Event.h"
#include "engine/core/events/HandleMemberCallback.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/FieldText.h"
#include "game/levels/lifts/StandardElevatorEvent.h"

#include <algorithm>
#include <cmath>

REGISTER_COMPONENT(StandardElevator);

namespace
{
// Below this a distance is no distance: a direction from it would be undefined.
constexpr float MinDistance = StandardElevator::Epsilon;
} // namespace

const char* LiftStateText(LiftState state)
{
    switch (state)
    {
    case LiftState::INACTIVE:
        return "INACTIVE";
    case LiftState::STOPPED:
        return "STOPPED";
    case LiftState::MOVING:
        return "MOVING";
    }
    return "UNKNOWN";
}

// The result tells whether the event was dispatched, not whether the lift acted on it; a Move sent
// to a moving lift still gives true.
bool SendElevatorEvent(GameObject* lift, StandardElevatorEventCode code, EventData* data)
{
    StandardElevatorEventType event(code, data);
    Event* events = lift ? lift->GetEvent() : nullptr;
    if (!events)
        return false;
    events->Dispatch(event);
    return true;
}

void StandardElevator::Init()
{
    GameObject* owner = GetOwner();
    if (!owner)
        return;
    Event* events = owner->GetEvent();
    // Commands come in and reports go out through this component, so one is added when the object
    // has none.
    if (!events)
        events = static_cast<Event*>(owner->AddComponent(Event::ClassTypeId));
    EventHandle = CompHandle<Event>(events);
    if (!events)
        return;
    using Me = StandardElevator;
    events->Subscribe(StandardElevatorEventType::KeyOf(StandardElevatorEventCode::Move),
                      EventMemberCallback<Me>(CompHandle<Me>(this), &Me::Move));
    events->Subscribe(StandardElevatorEventType::KeyOf(StandardElevatorEventCode::Stop),
                      EventMemberCallback<Me>(CompHandle<Me>(this), &Me::Stop));
}

// Points into the Transform itself, so a value read through it changes with the next PlaceAt; copy
// it where the old position is still needed.
Vec3* StandardElevator::Position() const
{
    GameObject* owner = GetOwner();
    Transform* transform = owner ? owner->GetTransform() : nullptr;
    return transform ? &transform->Position : nullptr;
}

void StandardElevator::PlaceAt(const Vec3& position)
{
    GameObject* owner = GetOwner();
    if (Transform* transform = owner ? owner->GetTransform() : nullptr)
    {
        transform->Position = position;
        // Position is written directly here, so the flag has to be set along with it for the
        // change to be noticed.
        transform->Dirty = 1;
    }
}

void StandardElevator::Report(int32_t code)
{
    if (Event* events = EventHandle.Get())
    {
        StandardElevatorEventType report(code);
        events->Dispatch(report);
    }
}

void StandardElevator::Update(float dt)
{
    if (State != LiftState::MOVING)
        return;
    const float step = Speed * dt;
    // With 30 units in 3 seconds the speed is 10, so dt 0.1 covers 1 unit, and the update that
    // finds 1 unit or less remaining arrives. A trip of length 0 arrives in its first update, even
    // with speed 0.
    const bool arrives = step >= DistanceRemaining;
    Vec3* position = Position();
    // Riders are looked for before the lift moves, while they still stand on the deck; after a
    // large step they could lie outside the tested height.
    FindRiders();
    // A copy, because position shows the new place once PlaceAt has run, and CarryRiders needs
    // both.
    const Vec3 from = position ? *position : Vec3();
    // The last step goes to the end itself instead of adding DeltaPosition, so rounding and
    // overshoot do not build up over trips.
    if (arrives)
        PlaceAt(EndPosition);
    else if (position)
        PlaceAt(*position + DeltaPosition * dt);
    if (position)
        CarryRiders(from, *position);
    if (arrives)
    {
        // Distance and state are settled before the report, so a listener that answers with a new
        // Move is not refused as if the lift were still moving. The return keeps the subtraction
        // below from touching a distance set that way.
        DistanceRemaining = 0.0f;
        State = LiftState::STOPPED;
        Report(static_cast<int32_t>(StandardElevatorEventCode::Arrived));
        return;
    }
    DistanceRemaining -= step;
}

void StandardElevator::FindRiders()
{
    Riders.clear();
    GameObject* owner = GetOwner();
    Transform* own = owner ? owner->GetTransform() : nullptr;
    const Collision3D* deck = owner ? owner->GetCollision3D() : nullptr;
    // Without an active collider there is no deck to stand on: the lift still moves, but carries
    // nobody.
    if (!own || !deck || !deck->Active)
        return;
    Engine* engine = Engine::Instance();
    // The deck where it stands now: a Move handled since the last transform pass may have put
    // the lift elsewhere.
    engine->Transforms.UpdateWorldMatrixNow(own);
    const Matrix4 deckWorld = deck->GetWorldMatrix();
    Matrix4 intoDeck;
    // A deck scaled flat has no inverse, so no point can be tested against it and nobody is
    // carried.
    if (!Matrix4Inverse(deckWorld, intoDeck))
        return;
    const float a = Matrix4TransformPoint(deckWorld, Vec3(0.0f, deck->Dimensions.y, 0.0f)).y;
    const float b = Matrix4TransformPoint(deckWorld, Vec3(0.0f, -deck->Dimensions.y, 0.0f)).y;
    // Dimensions reach from the centre to each side, so the deck's height runs from -y to +y. The
    // two ends are sorted because a deck turned upside down swaps them, and StandHeight is added
    // on top in world units, free of the deck's scale.
    const float bottom = std::min(a, b), top = std::max(a, b) + StandHeight;
    for (int32_t index : engine->Collisions.GetLayerList(RiderLayer))
    {
        const Collision3D* collider = index >= 0 ? engine->Collisions.GetAt(index) : nullptr;
        GameObject* object = collider && collider->Active ? collider->GetOwner() : nullptr;
        Transform* rider = object && object->Alive && !object->DestroyPending ? object->GetTransform() : nullptr;
        if (!rider)
            continue;
        const Vec3 at = rider->GetWorldPosition();
        const Vec3 onDeck = Matrix4TransformPoint(intoDeck, at);
        // Sideways the test is made in the deck's own space, so it still fits a turned lift; the
        // height is compared in world space. The edges themselves count as on the deck.
        if (std::fabs(onDeck.x) > std::fabs(deck->Dimensions.x) || std::fabs(onDeck.z) > std::fabs(deck->Dimensions.z) ||
            at.y < bottom || at.y > top)
            continue;
        Riders.push_back(rider);
    }
    // A rider below the lift rides already, and one below another rider goes with that one.
    auto carriedByOther = [&](const Transform* rider)
    {
        for (const Transform* up = rider->GetParent(); up; up = up->GetParent())
            if (up == own || std::find(Riders.begin(), Riders.end(), up) != Riders.end())
                return true;
        return false;
    };
    // Children move with their parent. If a rider and its child both stayed in the list, a lift
    // step of 1 would move the child by 2.
    Riders.erase(std::remove_if(Riders.begin(), Riders.end(), carriedByOther), Riders.end());
}

void StandardElevator::CarryRiders(const Vec3& from, const Vec3& to)
{
    if (Riders.empty())
        return;
    GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    const Transform* parent = own ? own->GetParent() : nullptr;
    const Matrix4 parentWorld = parent ? parent->World : Matrix4Identity();
    const Vec3 origin = Matrix4TransformPoint(parentWorld, Vec3());
    // A step is a direction, but the matrix moves points, so the transformed origin is subtracted
    // to drop the translation. With the parent at height 50, a step of 1 gives 51 - 50 = 1.
    const Vec3 worldStep = Matrix4TransformPoint(parentWorld, to - from) - origin;
    for (Transform* rider : Riders)
    {
        // Added to the local position, so what the rider moved by itself this frame stays.
        Matrix4 intoParent;
        if (!rider->GetParentWorldInverse(intoParent))
            continue;
        // The same subtraction turns the world step into the rider's parent space: under a parent
        // scaled by 2, a world step of 1 becomes 0.5.
        rider->Position += Matrix4TransformPoint(intoParent, worldStep) - Matrix4TransformPoint(intoParent, Vec3());
        rider->Dirty = 1;
    }
    // The list holds plain pointers, so it is emptied within the update that filled it and none is
    // kept into a later frame.
    Riders.clear();
}

void StandardElevator::ComputeMotion()
{
    // The lift jumps to the start at once, wherever it stood before.
    PlaceAt(StartPosition);
    const Vec3 d = EndPosition - StartPosition;
    DistanceRemaining = Vec3Length(d);
    if (IsTimeBased)
    {
        if (Time >= Epsilon)
        {
            // For -90 to -30 in 3 seconds this gives a velocity of 20 upwards, a speed of 20 and a
            // distance of 60.
            DeltaPosition = d / Time;
            Speed = Vec3Length(DeltaPosition);
        }
        else
        {
            DeltaPosition = Vec3();
            Speed = 0.0f;
            Time = 0.0f;
        }
        return;
    }
    // Coinciding ends have no direction: the lift stands and arrives in its first update.
    DeltaPosition = DistanceRemaining < MinDistance ? Vec3() : d / DistanceRemaining * Speed;
    // In speed mode the time is the derived value; speed 0 gives 0 instead of a division by zero.
    Time = Speed > 0.0f ? DistanceRemaining / Speed : 0.0f;
}

// Does not place the lift, so it has to stand at the old end already; both callers get here with
// no distance left. The speed stays and the direction turns, for example from 20 to -20.
void StandardElevator::SwapEnds()
{
    std::swap(StartPosition, EndPosition);
    DeltaPosition = Vec3() - DeltaPosition;
    DistanceRemaining = Vec3Length(EndPosition - StartPosition);
    State = LiftState::MOVING;
}

void StandardElevator::Move(const EventType& event)
{
    // Applies even to data with Interrupt set: that flag replaces a paused trip, not a running
    // one.
    if (State == LiftState::MOVING)
        return;
    if (const auto* data = dynamic_cast<const StandardElevatorEventData*>(event.GetData()))
    {
        // Distance left over means the lift was stopped on its way, and that trip is kept unless
        // the sender asks to replace it.
        if (DistanceRemaining != 0.0f && !data->Interrupt)
            return;
        StartPosition = data->StartPosition;
        EndPosition = data->EndPosition;
        IsTimeBased = data->IsTimeBased;
        Loops = data->Loops;
        // Negative values lose their sign, and the lower bound keeps the speed above 0 for ends
        // that differ; with speed 0 such a trip would not arrive.
        const float value = std::max(std::fabs(data->Value), Epsilon);
        (IsTimeBased ? Time : Speed) = value;
        ComputeMotion();
        State = LiftState::MOVING;
        return;
    }
    // A Move without data resumes a stopped trip from where the lift stands, with the velocity it
    // had.
    if (DistanceRemaining > 0.0f)
    {
        State = LiftState::MOVING;
        return;
    }
    if (Loops)
        SwapEnds();
    Report(static_cast<int32_t>(StandardElevatorEventCode::Arrived));
}

void StandardElevator::Stop(const EventType&)
{
    if (State == LiftState::STOPPED)
        return;
    // Stopped is reported when a trip was really cut short; an inactive lift changes its state
    // silently. The remaining distance is kept for a later Move.
    const bool wasMoving = State == LiftState::MOVING;
    State = LiftState::STOPPED;
    if (wasMoving)
        Report(static_cast<int32_t>(StandardElevatorEventCode::Stopped));
}

// Refused while moving, because ComputeMotion would throw the lift back to its start. At rest,
// setting either end also puts the lift at StartPosition.
void StandardElevator::SetStartPosition(Vec3 position)
{
    if (State == LiftState::MOVING)
        return;
    StartPosition = position;
    ComputeMotion();
}

void StandardElevator::SetEndPosition(Vec3 position)
{
    if (State == LiftState::MOVING)
        return;
    EndPosition = position;
    ComputeMotion();
}

// Measures from where the lift stands, so it can be used during a trip: with 30 units left, going
// from speed 10 to 15 shortens the rest from 3 seconds to 2. The lower bound also keeps the
// division for Time valid.
void StandardElevator::SetSpeed(float speed)
{
    if (IsTimeBased)
        return;
    Speed = std::max(std::fabs(speed), Epsilon);
    const Vec3* position = Position();
    const Vec3 d = EndPosition - (position ? *position : StartPosition);
    DistanceRemaining = Vec3Length(d);
    // Standing at the end: no direction to aim along, and nothing left to travel.
    DeltaPosition = DistanceRemaining < MinDistance ? Vec3() : d / DistanceRemaining * Speed;
    Time = DistanceRemaining / Speed;
}

// The time is that of the whole trip, while the distance is what is left. Halfway through 60
// units, a change from 3 to 6 seconds gives speed 10, so the remaining 30 units take 3 seconds.
void StandardElevator::SetTime(float time)
{
    if (!IsTimeBased)
        return;
    Time = std::fabs(time);
    const Vec3* position = Position();
    DistanceRemaining = Vec3Length(EndPosition - (position ? *position : StartPosition));
    if (Time >= Epsilon)
    {
        DeltaPosition = (EndPosition - StartPosition) / Time;
        Speed = Vec3Length(DeltaPosition);
    }
    else
    {
        DeltaPosition = Vec3();
        Speed = 0.0f;
        Time = 0.0f;
    }
}

// Sets the state without sending a report, unlike Stop and Move. Text other than STOPPED and
// MOVING is ignored, and so is MOVING for a lift that stands at its end and does not loop.
void StandardElevator::SetLiftState(const std::string& text)
{
    if (text == "STOPPED")
    {
        State = LiftState::STOPPED;
        return;
    }
    if (text != "MOVING" || State == LiftState::MOVING)
        return;
    if (DistanceRemaining != 0.0f)
        State = LiftState::MOVING;
    else if (Loops)
        SwapEnds();
}

void StandardElevator::BuildFields()
{
    using namespace FieldText;
    using L = StandardElevator;
    AddField(MakeFieldDescriptor<L>("StartPosition", FieldKind::Vec3, &Vec3ToText<L>, &Vec3FromText<L>,
                                    &L::GetStartPosition, &L::SetStartPosition));
    AddField(MakeFieldDescriptor<L>("EndPosition", FieldKind::Vec3, &Vec3ToText<L>, &Vec3FromText<L>,
                                    &L::GetEndPosition, &L::SetEndPosition));
    // SetSpeed and SetTime ignore their value in the other mode, so IsTimeBased has to be set
    // before either of them.
    AddField(MakeFieldDescriptor<L>("IsTimeBased", FieldKind::Bool, &BoolToText<L>, &BoolFromText<L>,
                                    &L::GetIsTimeBased, &L::SetIsTimeBased));
    AddField(MakeFieldDescriptor<L>("Speed", FieldKind::Plain, &FloatToText<L>, &FloatByValueFromText<L>,
                                    &L::GetSpeed, &L::SetSpeed));
    AddField(MakeFieldDescriptor<L>("Time", FieldKind::Plain, &FloatToText<L>, &FloatByValueFromText<L>,
                                    &L::GetTime, &L::SetTime));
    AddField(MakeFieldDescriptor<L>("Loops", FieldKind::Bool, &BoolToText<L>, &BoolFromText<L>, &L::GetLoops,
                                    &L::SetLoops));
    // This and DistanceRemaining are derived from the other values, so they can be read as text
    // but have no setter.
    AddField(MakeFieldDescriptor<L>("DeltaPosition", FieldKind::Vec3, &Vec3ToText<L>, &EmptyHandlerArg,
                                    &L::GetDeltaPosition, static_cast<void (L::*)(Vec3)>(nullptr)));
    AddField(MakeFieldDescriptor<L>("DistanceRemaining", FieldKind::Plain, &FloatToText<L>, &EmptyHandlerArg,
                                    &L::GetDistanceRemaining, static_cast<void (L::*)(float)>(nullptr)));
    AddField(MakeFieldDescriptor<L>("LiftState", FieldKind::Plain, &StringToText<L, std::string (L::*)() const>,
                                    &StringFromText<L>, &L::GetLiftState, &L::SetLiftState));
}
