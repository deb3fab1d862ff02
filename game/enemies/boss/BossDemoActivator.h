#pragma once
// A stand-in for the boss arena's entrance in demo scenes: on its key (or once "AutoStart"
// seconds have passed, when that is not negative) it activates the arena data and the boss,
// then, as soon as the boss has risen (IntroDone), switches its aims on and starts the fight.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

#include <string>

namespace ComponentNames
{
inline constexpr char BossDemoActivator[] = "BossDemoActivator";
}

class BossDemoActivator : public GameComponent<BossDemoActivator, ComponentNames::BossDemoActivator>
{
public:
    void Update(float dt) override;

    // "Key", "AutoStart" after "Active".
    static void BuildFields();

    const char* GetKeyText() const;
    void SetKeyText(const char* name);
    float GetAutoStart() const { return AutoStart; }
    void SetAutoStart(float seconds) { AutoStart = seconds; }

    int Key = 48; // "B"
    float AutoStart = -1.0f;
    float Timer = 0.0f;
    bool Activated = false;
    bool Started = false;

private:
    void Activate();
};
