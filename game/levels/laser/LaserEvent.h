#pragma once
// The laser arena's event, on "LaserEvent_MkII": when the tank has entered (Begin), the tops of
// the arena's two gates ("gatetop" below "gate1" and below "gate2") rise 10 units at 2 units a
// second, and in the update after the last step the arena's tower "EH_LaserTower_MkX" starts.
// The gates and the tower lie below the event's own object; a part that is missing leaves its
// step out.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"

#include <cstdint>

class EventType;
class LaserTowerMain;

namespace ComponentNames
{
inline constexpr char LaserEvent[] = "LaserEvent";
}

enum class LaserEventPhase : int32_t
{
    Idle = 0,
    Raising = 1,
    Raised = 2,
    Done = 3,
};

class LaserEvent : public GameComponent<LaserEvent, ComponentNames::LaserEvent>
{
public:
    static constexpr float RaiseSpeed = 2.0f; // units per second

    void Init() override;
    // Raising: both tops move up by the frame's step (the last step whole, so they may end a
    // little above 10); Raised: the tower starts.
    void Update(float dt) override;

    // PlayerEntered: the raising begins (again, from the distance already raised).
    void Begin(const EventType& event);
    // The transform of the named object below the event's own object, or null.
    Transform* FindBelow(const char* name) const;

    LaserEventPhase Phase = LaserEventPhase::Idle;
    float Raised = 0.0f;
    float RaiseDistance = 10.0f;

    CompHandle<LaserTowerMain> Tower;
    CompHandle<Transform> GateTops[2];
};
