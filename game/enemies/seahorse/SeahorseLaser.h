#pragma once
// The beam object of a sea-horse ("Laser"): the moment it touches the player tank (layer 3) it
// switches its own object off, collider included, so a beam hurts once; the tank takes the
// damage through its own contact handling.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

namespace ComponentNames
{
inline constexpr char SeahorseLaser[] = "SeahorseLaser";
}

class SeahorseLaser : public GameComponent<SeahorseLaser, ComponentNames::SeahorseLaser>
{
public:
    static constexpr int32_t PlayerLayer = 3;

    void OnCollisionStay(Collision3D* other) override;

    // "ActiveDuration", "ActiveTimer" after "Active"; neither takes a negative value.
    static void BuildFields();

    float GetActiveDuration() const { return ActiveDuration; }
    void SetActiveDuration(float v)
    {
        if (v >= 0.0f)
            ActiveDuration = v;
    }
    float GetActiveTimer() const { return ActiveTimer; }
    void SetActiveTimer(float v)
    {
        if (v >= 0.0f)
            ActiveTimer = v;
    }

    float ActiveDuration = 0.0f; // kept with the component; nothing reads it
    float ActiveTimer = 0.0f;    // likewise
};
