#pragma once
// Keeps the list of the objects of one collision layer standing in its own object's volume and
// reports, as LEVEL_EVENT_UPDATE, each time the count settles in a new band against
// "TrackCount" (below, equal, above). Other components borrow the list: a boss picks targets
// from it, an area clear destroys what it holds. Ends on the LEVEL_EVENT_END "ScenarioEndId".
//
// The list is rebuilt from the stay contacts of each frame while the tracker runs; before its
// trigger it is empty, and after its end it keeps the last completed frame's objects. An object
// touching the volume through two colliders is listed twice.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/objects/GameObjectHandle.h"
#include "game/rules/VolumeScenario.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ComponentNames
{
inline constexpr char AreaTrackerScenario[] = "AreaTrackerScenario";
}

enum class TrackerBand : int32_t
{
    Less = 0,
    Equal = 1,
    Greater = 2,
};

class AreaTrackerScenario : public VolumeScenario<AreaTrackerScenario, ComponentNames::AreaTrackerScenario>
{
public:
    // Once triggered: a count N (last frame's list) that held in this frame too, differs from
    // the count last reported and lies outside the band last reported is reported after it has
    // held "EventDelay" seconds; then the lists swap.
    void Update(float dt) override;
    // Lists the owner of a collider on "MaskId" once triggered.
    void OnCollisionStay(Collision3D* other) override;

    // The index-th entry of the last completed frame's list, or the empty handle past its end.
    // Entries are returned as they are; the caller resolves them.
    GameObjectHandle GetTrackedObject(uint32_t index) const;
    uint32_t GetTrackedCount() const { return static_cast<uint32_t>(Tracked.size()); }
    const std::vector<GameObjectHandle>& GetTracked() const { return Tracked; }
    // Destroys the root object of every listed object still alive (each root once: one already
    // awaiting destruction is left alone), then empties the list.
    void DestroyTracked();

    // "IsTriggered", "ScenarioTriggerId", "ScenarioEndId", "ScenarioStringId", "MaskId",
    // "TrackCount", "EventDelay", "LessThanEventName", "EqualToEventName",
    // "GreaterThanEventName" after "Active".
    static void BuildFields();

    // The band of a count against "TrackCount".
    TrackerBand BandOf(uint32_t count) const;

    int32_t GetMaskId() const { return MaskId; }
    void SetMaskId(int32_t layer) { MaskId = layer; }
    uint32_t GetTrackCount() const { return TrackCount; }
    void SetTrackCount(uint32_t count) { TrackCount = count; }
    float GetEventDelay() const { return EventDelay; }
    // A negative delay is stored as 0.
    void SetEventDelay(float delay) { EventDelay = delay < 0.0f ? 0.0f : delay; }
    const std::string& GetLessThanEventName() const { return LessThanEventName; }
    void SetLessThanEventName(const std::string& name) { LessThanEventName = name; }
    const std::string& GetEqualToEventName() const { return EqualToEventName; }
    void SetEqualToEventName(const std::string& name) { EqualToEventName = name; }
    const std::string& GetGreaterThanEventName() const { return GreaterThanEventName; }
    void SetGreaterThanEventName(const std::string& name) { GreaterThanEventName = name; }

    int32_t MaskId = -1;
    uint32_t TrackCount = 0;
    float EventDelay = 0.0f;
    std::string LessThanEventName;
    std::string EqualToEventName;
    std::string GreaterThanEventName;

    std::vector<GameObjectHandle> Tracked;
    std::vector<GameObjectHandle> Building;
    TrackerBand LastBand = TrackerBand::Less;
    uint32_t LastCount = 0;
    float StableTime = 0.0f;

private:
    const std::string& BandName(TrackerBand band) const;
};
