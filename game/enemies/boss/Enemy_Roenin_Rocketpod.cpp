#include "game/enemies/boss/Enemy_Roenin_Rocketpod.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/scene/PrefabCache.h"
#include "game/enemies/boss/BossParts.h"
#include "game/enemies/boss/Enemy_Roenin_Rocket.h"

#include <limits>

REGISTER_COMPONENT(Enemy_Roenin_Rocketpod);

void Enemy_Roenin_Rocketpod::Init()
{
    const GameObject* boss = FindGameObject("Enemy_Roenin");
    Boss = CompHandle<Transform>(boss ? boss->GetTransform() : nullptr);
    Tubes.clear();
    const GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    if (own)
        for (int32_t i = 0; i < static_cast<int32_t>(own->GetChildren().size()); ++i)
            Tubes.emplace_back(own->GetChild(i));
    SetSalvoDuration(SalvoDuration);
    FireSound = BossParts::AudioBelow(own, BossRktFireObj);
    // A looping clip would drone on after the first launch: the loop flag is cleared, which
    // reloads it as an effect (and carries on a sound already playing from where it is).
    if (Audio* sound = FireSound.Get())
        sound->SetLoop(false);
}

void Enemy_Roenin_Rocketpod::SetSalvoDuration(float seconds)
{
    SalvoDuration = seconds;
    Interval = Tubes.empty() ? std::numeric_limits<float>::infinity()
                             : SalvoDuration / static_cast<float>(Tubes.size());
}

void Enemy_Roenin_Rocketpod::StartSalvo()
{
    SalvoRunning = true;
    NextTube = 0;
    SalvoTimer = 0.0f;
}

void Enemy_Roenin_Rocketpod::Update(float dt)
{
    if (!SalvoRunning)
        return;
    SalvoTimer += dt;
    if (SalvoTimer < Interval)
        return;
    SalvoTimer = 0.0f;
    Launch();
    if (NextTube >= static_cast<int32_t>(Tubes.size()))
        SalvoRunning = false;
}

void Enemy_Roenin_Rocketpod::Launch()
{
    GameObject* created = PrefabCache::InstantiateByHash(RocketProj);
    if (!created)
        return;
    BossParts::Play(FireSound);
    Enemy_Roenin_Rocket* rocket = created->Get<Enemy_Roenin_Rocket>();
    if (!rocket)
    {
        // Left standing, such a prefab would pile up one stray object per interval and keep the
        // salvo going for ever: it goes, and its tube counts as used.
        BossParts::DestroyObject(created);
        ++NextTube;
        return;
    }
    const Transform* tube = Tubes[static_cast<size_t>(NextTube)].Get();
    ++NextTube;
    if (const Transform* boss = Boss.Get())
        BossParts::PlaceAt(created, boss->GetWorldPosition());
    if (tube)
        rocket->LaunchFrom(tube->GetWorldRotation(), tube->GetWorldPosition());
}

void Enemy_Roenin_Rocketpod::BuildFields()
{
    using namespace FieldText;
    using T = Enemy_Roenin_Rocketpod;
    AddField(MakeFieldDescriptor<T>("SalvoDuration", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetSalvoDuration, &T::SetSalvoDuration));
    AddField(MakeFieldDescriptor<T>("RocketProj", FieldKind::PrefabReference, &PrefabRefToText<T>,
                                    &PrefabRefFromText<T>, &T::GetRocketProj, &T::SetRocketProj));
    AddField(MakeFieldDescriptor<T>("BossRktFireObj", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetBossRktFireObj, &T::SetBossRktFireObj));
}
