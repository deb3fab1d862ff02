#pragma once
// Destroys its own object once "KillTime" seconds of game time have passed. It counts only while
// active, so a prefab can carry it switched off and have it switched on later (a rocket's trail
// is, when the rocket hits).

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

namespace ComponentNames
{
inline constexpr char TimedDestroy[] = "TimedDestroy";
}

class TimedDestroy : public GameComponent<TimedDestroy, ComponentNames::TimedDestroy>
{
public:
    // KillTime -= dt; at 0 or below the object is destroyed (once: an object already pending
    // destruction is left alone). The count goes on until the object is gone at the frame's end.
    void Update(float dt) override;

    // "KillTime" after "Active".
    static void BuildFields();

    float GetKillTime() const { return KillTime; }
    void SetKillTime(float seconds) { KillTime = seconds; }

    // Seconds left; it counts down in place, so a saved scene keeps the time still to run. Data
    // that gives none gets 5 s.
    float KillTime = 5.0f;
};
