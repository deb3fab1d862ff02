/*
 * Counts the objects in a volume and queues a level event when the count settles in a new band.
 * Stay contacts fill Building; Update compares its size with that of Tracked, the previous frame's
 * list, then swaps the two, so readers of Tracked see a finished list. Only sizes are compared, so
 * one object replacing another does not disturb the count. Nothing is gathered or reported until
 * the scenario is triggered.
 */
#include "game/rules/AreaTrackerScenario.h"

#include "engine/app/Engine.h"
#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"

#include <algorithm>

REGISTER_COMPONENT(AreaTrackerScenario);

void AreaTrackerScenario::OnCollisionStay(Collision3D* other)
{
    if (!IsTriggered || !other || other->MaskLayer != MaskId)
        return;
    Building.emplace_back(other->GetOwner());
}

TrackerBand AreaTrackerScenario::BandOf(uint32_t count) const
{
    if (count < TrackCount)
        return TrackerBand::Less;
    if (count > TrackCount)
        return TrackerBand::Greater;
    return TrackerBand::Equal;
}

// Returns a reference to the component's own string, so it must not outlive the component. Greater
// leaves the switch for the final return, which gives every path a result.
const std::string& AreaTrackerScenario::BandName(TrackerBand band) const
{
    switch (band)
    {
    case TrackerBand::Less:
        return LessThanEventName;
    case TrackerBand::Equal:
        return EqualToEventName;
    case TrackerBand::Greater:
        break;
    }
    return GreaterThanEventName;
}

void AreaTrackerScenario::Update(float dt)
{
    if (!IsTriggered)
        return;
    const auto n = static_cast<uint32_t>(Tracked.size());
    const auto m = static_cast<uint32_t>(Building.size());
    // LastBand starts as Less and LastCount as 0, so neither a low count nor an empty volume is
    // reported at the start, even with TrackCount 0.
    const bool inLastBand = BandOf(n) == LastBand;
    if (inLastBand)
        LastCount = n; // a move within the band last reported counts as reported
    // Any change restarts the wait. With TrackCount 3, EventDelay 0.5 and dt 0.25, going from 2 to
    // 3 objects resets the time in the frame of the change, and the second steady frame after it
    // reports Equal.
    if (n != m || n == LastCount || inLastBand)
        StableTime = 0.0f;
    else
    {
        StableTime += dt;
        if (StableTime >= EventDelay)
        {
            LastBand = BandOf(n);
            const std::string& name = BandName(LastBand);
            // A band without a name sends nothing but is still recorded as reported, so leaving it
            // can trigger the next event.
            if (!name.empty())
                QueueLevelEvent(LEVEL_EVENT_UPDATE, name);
            LastCount = n;
            StableTime -= EventDelay;
            if (StableTime >= EventDelay)
                StableTime = 0.0f;
        }
    }
    // This runs on every triggered frame, reported or not. Clearing after the swap drops the older
    // list and leaves Building empty for the next contacts.
    Tracked.swap(Building);
    Building.clear();
}

GameObjectHandle AreaTrackerScenario::GetTrackedObject(uint32_t index) const
{
    return index < Tracked.size() ? Tracked[index] : GameObjectHandle();
}

void AreaTrackerScenario::DestroyTracked()
{
    for (const GameObjectHandle& handle : Tracked)
    {
        GameObject* object = handle.Get();
        if (!object || !object->Alive)
            continue;
        Transform* transform = object->GetTransform();
        // Climbs to the topmost parent, so a hit on a child part removes the whole object; an
        // object without a transform is destroyed itself.
        while (transform && transform->GetParent())
            transform = transform->GetParent();
        GameObject* root = transform ? transform->GetOwner() : object;
        // Two listed parts of one object lead to the same root, and this test stops a second
        // Destroy.
        if (root && !root->DestroyPending)
            root->Destroy();
    }
    // Building is left alone, so contacts already gathered there become the list at the next
    // Update.
    Tracked.clear();
}

void AreaTrackerScenario::BuildFields()
{
    using T = AreaTrackerScenario;
    AddIsTriggeredField();
    AddScenarioTriggerIdField();
    AddTextField("ScenarioEndId", &T::GetScenarioEndId, &T::SetScenarioEndId);
    AddScenarioStringIdField();
    AddIntField("MaskId", &T::GetMaskId, &T::SetMaskId);
    AddUnsignedField("TrackCount", &T::GetTrackCount, &T::SetTrackCount);
    // Values pass through the setter, so a negative delay in a scene is stored as 0.
    AddFloatField("EventDelay", &T::GetEventDelay, &T::SetEventDelay);
    AddTextField("LessThanEventName", &T::GetLessThanEventName, &T::SetLessThanEventName);
    AddTextField("EqualToEventName", &T::GetEqualToEventName, &T::SetEqualToEventName);
    AddTextField("GreaterThanEventName", &T::GetGreaterThanEventName, &T::SetGreaterThanEventName);
}
