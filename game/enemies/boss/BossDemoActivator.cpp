/*
 * Starts the boss fight in two stages, tracked by two flags that are set once and not cleared
 * here. Until Activated is set, Update adds up time and polls the key; Activate then switches on
 * the arena data and the boss. From the next update on it looks for a boss that has started and
 * finished its intro, sends it into Engage and goes quiet.
 */
#include "game/enemies/boss/BossDemoActivator.h"

#include "engine/core/components/Registration.h"
#include "engine/core/input/Input.h"
#include "engine/core/input/KeyNames.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/scene/FieldText.h"
#include "game/enemies/boss/Enemy_Roenin_Main.h"

REGISTER_COMPONENT(BossDemoActivator);

void BossDemoActivator::Update(float dt)
{
    if (!Activated)
    {
        Timer += dt;
        // The range test must come first because Key indexes the key arrays. Down now and up in
        // the previous state means a fresh press, so a held key does not count.
        const bool keyed = Key >= 0 && Key < 256 && (Input::CurrentKeys[Key] & 0x80) != 0 && Input::PreviousKeys[Key] == 0;
        // The default of -1 turns the timer off, while 0 activates in the first update.
        if (keyed || (AutoStart >= 0.0f && Timer >= AutoStart))
            Activate();
        return;
    }
    if (Started)
        return;
    GameObject* bossObject = FindGameObject("Enemy_Roenin");
    Enemy_Roenin_Main* boss = bossObject ? bossObject->Get<Enemy_Roenin_Main>() : nullptr;
    // The boss is looked up again in each update until it is ready, so a late or missing boss only
    // delays the start.
    if (boss && boss->Started && boss->State == BossState::IntroDone)
    {
        boss->SetAimingActive(true);
        boss->SetState(static_cast<int32_t>(BossState::Engage));
        Started = true;
    }
}

void BossDemoActivator::Activate()
{
    Activated = true;
    // The arena data is switched on before the boss.
    for (const char* name : {"Enemy_Roenin_BossScriptedData", "Enemy_Roenin"})
        if (GameObject* object = FindGameObject(name))
            object->SetActive(true);
}

const char* BossDemoActivator::GetKeyText() const
{
    return ScanCodeToKeyName(Key);
}

void BossDemoActivator::SetKeyText(const char* name)
{
    const int code = KeyNameToScanCode(name ? name : "");
    // An unknown name keeps the key that was set before.
    if (code != kNoScanCode)
        Key = code;
}

void BossDemoActivator::BuildFields()
{
    using namespace FieldText;
    using T = BossDemoActivator;
    AddField(MakeFieldDescriptor<T>("Key", FieldKind::Plain, &CStringToText<T>, &CStringFromText<T>, &T::GetKeyText,
                                    &T::SetKeyText));
    AddField(MakeFieldDescriptor<T>("AutoStart", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetAutoStart, &T::SetAutoStart));
}
