#pragma once
// Waits, once triggered, for presses of one key: it ends after "Press Count" presses, or with a
// count of 0 reports every press as a LEVEL_EVENT_UPDATE and never ends.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/input/KeyNames.h"
#include "game/rules/Scenario.h"

namespace ComponentNames
{
inline constexpr char KeyboardScenario[] = "KeyboardScenario";
}

class KeyboardScenario : public Scenario<KeyboardScenario, ComponentNames::KeyboardScenario>
{
public:
    // A press: the key's byte has bit 7 set now and was 0 in the previous frame.
    void Update(float dt) override;

    // "IsTriggered", "Key", "Press Count", "ScenarioTriggerId", "ScenarioStringId" after "Active".
    static void BuildFields();

    // The key name of the table, "INVALID_KEYCODE" for any other code.
    const char* GetKeyText() const { return ScanCodeToKeyName(Key); }
    // A name the table does not know leaves the key.
    void SetKeyText(const char* name);
    uint32_t GetPressCount() const { return PressCount; }
    void SetPressCount(uint32_t count) { PressCount = count; }

    int32_t Key = kNoScanCode;
    uint32_t PressCount = 1;
    // Presses counted since the trigger.
    uint32_t Presses = 0;
};
