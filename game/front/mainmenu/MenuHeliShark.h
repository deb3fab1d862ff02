#pragma once
// A heli-shark of the menu's backdrop: it flies straight ahead along its own z axis at "Speed"
// and its object goes once it has lived "KillTimer" seconds. Its rotor is the prefab's business.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

namespace ComponentNames
{
inline constexpr char MenuHeliShark[] = "MenuHeliShark";
}

class MenuHeliShark : public GameComponent<MenuHeliShark, ComponentNames::MenuHeliShark>
{
public:
    // It moves in the update its object is destroyed in too.
    void Update(float dt) override;

    // "Speed", "KillTimer" after "Active".
    static void BuildFields();

    float GetSpeed() const { return Speed; }
    void SetSpeed(float v) { Speed = v; }
    float GetKillTimer() const { return KillTimer; }
    void SetKillTimer(float v) { KillTimer = v; }

    float Speed = 3.0f;
    float KillTimer = 2.0f;
    float LifeTimer = 0.0f;
};
