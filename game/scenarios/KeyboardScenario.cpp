/*
 * Polls one key on each update while triggered and detects a fresh press by comparing this frame's
 * key byte with the previous one. Each press is either reported as an update event or added to a
 * count that ends the scenario.
 */
#include "game/scenarios/KeyboardScenario.h"

#include "engine/core/input/Input.h"
#include "engine/core/components/Registration.h"

REGISTER_COMPONENT(KeyboardScenario);

void KeyboardScenario::Update(float)
{
    if (!IsTriggered)
        return;
    // Code may set any number; only key bytes are looked at.
    if (Key < 0 || Key > 255)
        return;
    // Bit 7 means down now; the previous byte must be 0, so holding the key counts once.
    if ((Input::CurrentKeys[Key] & 0x80) == 0 || Input::PreviousKeys[Key] != 0)
        return;
    if (PressCount == 0)
    {
        QueueLevelEvent(LEVEL_EVENT_UPDATE, ScenarioStringId);
        return;
    }
    ++Presses;
    if (Presses == PressCount)
        EndScenario();
}

void KeyboardScenario::SetKeyText(const char* name)
{
    if (!name)
        return;
    // An unknown name yields kNoScanCode, so text cannot reset a key already set.
    const int code = KeyNameToScanCode(name);
    if (code != kNoScanCode)
        Key = code;
}

void KeyboardScenario::BuildFields()
{
    using T = KeyboardScenario;
    AddIsTriggeredField();
    AddField(MakeFieldDescriptor<T>("Key", FieldKind::Plain, &FieldText::CStringToText<T>,
                                    &FieldText::CStringFromText<T>, &T::GetKeyText, &T::SetKeyText));
    AddUnsignedField("Press Count", &T::GetPressCount, &T::SetPressCount);
    AddScenarioTriggerIdField();
    AddScenarioStringIdField();
}
