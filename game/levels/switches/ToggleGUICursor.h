#pragma once
// Shows or hides the mouse cursor when the scene starts: the system cursor (asked of the system
// only when its state changes) and the game's own drawn cursor.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

namespace ComponentNames
{
inline constexpr char ToggleGUICursor[] = "ToggleGUICursor";
}

class ToggleGUICursor : public GameComponent<ToggleGUICursor, ComponentNames::ToggleGUICursor>
{
public:
    void Init() override;

    bool GetToggleState() const { return ToggleState; }
    void SetToggleState(bool state) { ToggleState = state; }

    // "Toggle State" after "Active".
    static void BuildFields();

    bool ToggleState = false;
};
