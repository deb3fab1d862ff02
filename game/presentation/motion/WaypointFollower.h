#pragma once
// Walks the LockOntoTarget of its object through a loop of waypoints, the children of the object
// named "WPName": a contact with anything on the waypoint layer (6) switches the current
// waypoint off, the next one on, and points the lock at it.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"
#include "game/presentation/LockOntoTarget.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ComponentNames
{
inline constexpr char WaypointFollower[] = "WaypointFollower";
}

class WaypointFollower : public GameComponent<WaypointFollower, ComponentNames::WaypointFollower>
{
public:
    static constexpr int32_t WaypointLayer = 6;

    // The lock's "Offset" cleared, every waypoint switched off but the current one. A
    // "StartIndex" past the list counts round it.
    void Init() override;
    void OnCollisionEnter(Collision3D* other) override;

    // "WPName", "StartIndex" after "Active".
    static void BuildFields();
    const std::string& GetWPName() const { return WPName; }
    void SetWPName(const std::string& name) { WPName = name; }
    int32_t GetStartIndex() const { return StartIndex; }
    void SetStartIndex(int32_t index) { StartIndex = index; }

    std::string WPName;
    int32_t StartIndex = 0;
    int32_t Current = 0;
    std::vector<CompHandle<Transform>> Waypoints;
    CompHandle<LockOntoTarget> Lock;

private:
    void SetWaypointActive(int32_t index, bool active);
};
