/*
 * Supplies landing spots to the boss and drops minion waves into the arena. Init reads the child
 * objects once into Spots, and both PickSpot and SpawnWave work from that list. Waves need three
 * things at once: a full SpawnTimer, SpawningOn from the boss, and IsSpawnLimited cleared by a
 * level event. Init subscribes to those events with a callback bound to this object, and OnDestroy
 * ends the subscription.
 */
#include "game/enemies/boss/Enemy_Roenin_ScriptedData.h"

#include "engine/core/components/Registration.h"
#include "engine/core/events/HandleMemberCallback.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/platform/system/Random.h"
#include "game/enemies/boss/BossHeading.h"
#include "game/enemies/boss/BossParts.h"
#include "game/rules/LevelEvent.h"

REGISTER_COMPONENT(Enemy_Roenin_ScriptedData);

namespace
{
// Positions and heading are copied as they are now, so a locator that moves later has no effect on
// them. The sweep targets are kept as handles because the boss aims at the objects themselves.
BossSpot ReadSpot(Transform& spot)
{
    BossSpot out;
    // Has to be filled first: it is the fallback for missing spawn locators and the origin of the
    // heading.
    out.Position = BossParts::WorldPositionNow(&spot);
    auto find = [&spot](const char* name) { return spot.FindChild(name); };
    auto placeOf = [&](const char* name)
    {
        Transform* t = find(name);
        return t ? BossParts::WorldPositionNow(t) : out.Position;
    };
    if (const Transform* left = find("SpotLeft"))
        out.SpotLeft = GameObjectHandle(left->GetOwner());
    if (const Transform* right = find("SpotRight"))
        out.SpotRight = GameObjectHandle(right->GetOwner());
    out.SpawnLoc1 = placeOf("SpawnLoc1");
    out.SpawnLoc2 = placeOf("SpawnLoc2");
    if (Transform* look = find("InitialLookAt"))
        LevelHeadingAlong(BossParts::WorldPositionNow(look) - out.Position, out.Rotation);
    return out;
}
} // namespace

void Enemy_Roenin_ScriptedData::Init()
{
    SpawningOn = false;
    Spots.clear();
    const GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    if (own)
        for (int32_t i = 0; i < static_cast<int32_t>(own->GetChildren().size()); ++i)
            if (Transform* child = own->GetChild(i))
                Spots.push_back(ReadSpot(*child));
    // One past the last index, a value no draw can give, so the first pick is free to choose any
    // spot. With three spots this is 3 while draws give 0 to 2.
    LastSpot = static_cast<int32_t>(Spots.size());
    Subscription.Reset(MakeCallbackCell<Enemy_Roenin_ScriptedData>(this, &Enemy_Roenin_ScriptedData::OnSpawnLimitEvent));
    Subscription.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_UPDATE));
}

void Enemy_Roenin_ScriptedData::Update(float dt)
{
    // The timer stops exactly at SpawnInterval, which is what makes the equality test below
    // dependable: 9.99 + 0.016 is cut from 10.006 to 10. It also fills while waves are off or held
    // back, so a wave that was due comes on the first update after the hold ends, and only one,
    // however long the hold lasted.
    if (SpawnTimer < SpawnInterval)
    {
        SpawnTimer += dt;
        if (SpawnTimer > SpawnInterval)
            SpawnTimer = SpawnInterval;
    }
    if (SpawnTimer == SpawnInterval && !IsSpawnLimited && SpawningOn)
        SpawnWave();
}

void Enemy_Roenin_ScriptedData::OnDestroy()
{
    Subscription.Unsubscribe();
}

BossSpot Enemy_Roenin_ScriptedData::PickSpot()
{
    const int32_t n = static_cast<int32_t>(Spots.size());
    if (n == 0)
        return BossSpot();
    // With one spot the no-repeat draw could never end.
    int32_t i = 0;
    // Redraws until the index differs from the last. With two spots the picks therefore alternate
    // after the first one.
    if (n > 1)
        do
            i = platform::GameRand() % n;
        while (i == LastSpot);
    LastSpot = i;
    return Spots[static_cast<size_t>(i)];
}

void Enemy_Roenin_ScriptedData::StartSpawning()
{
    SpawningOn = true;
    // Fills the timer so the first wave does not wait a whole interval. A limit set by a level
    // event still holds it back.
    SpawnTimer = SpawnInterval;
}

// The timer restarts before anything can fail, so a wave that creates no minion still waits the
// full interval before the next try.
void Enemy_Roenin_ScriptedData::SpawnWave()
{
    SpawnTimer = 0.0f;
    const int32_t n = static_cast<int32_t>(Spots.size());
    // Without a spot there is nowhere to drop minions in.
    if (n == 0)
        return;
    for (int32_t k = 0; k < SpawnNum; ++k)
    {
        GameObject* minion = PrefabCache::InstantiateByHash(Spawn);
        if (!minion)
            continue;
        const int a = platform::GameRand();
        const int b = platform::GameRand();
        // The second draw picks the spot and the parity of the first picks the locator: with four
        // spots, draws of 7 and 10 give spot 2 and its SpawnLoc1. Each minion draws anew, so
        // several may share a place.
        const BossSpot& spot = Spots[static_cast<size_t>(b % n)];
        const Vec3 place = (a % 2 != 0) ? spot.SpawnLoc1 : spot.SpawnLoc2;
        if (Transform* t = minion->GetTransform())
            t->SetWorldPosition(Vec3{place.x, MinionDropHeight, place.z});
    }
}

// Other event names leave the flag as it is. The release name is tested first, so it wins if both
// names are the same.
void Enemy_Roenin_ScriptedData::OnSpawnLimitEvent(const EventType& event)
{
    const std::string* name = LevelEventName(event);
    if (!name)
        return;
    if (*name == InLimitEventId)
        IsSpawnLimited = false;
    else if (*name == OverLimitEventId)
        IsSpawnLimited = true;
}

// IsSpawnLimited can be set through the field text and Init leaves it alone, so an arena can begin
// with its waves held back until the InLimitEventId event arrives.
void Enemy_Roenin_ScriptedData::BuildFields()
{
    using namespace FieldText;
    using T = Enemy_Roenin_ScriptedData;
    AddField(MakeFieldDescriptor<T>("Spawn", FieldKind::PrefabReference, &PrefabRefToText<T>, &PrefabRefFromText<T>,
                                    &T::GetSpawn, &T::SetSpawn));
    AddField(MakeFieldDescriptor<T>("SpawnInterval", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetSpawnInterval, &T::SetSpawnInterval));
    AddField(MakeFieldDescriptor<T>("SpawnNum", FieldKind::Plain, &IntToText<T>, &IntByValueFromText<T>,
                                    &T::GetSpawnNum, &T::SetSpawnNum));
    AddField(MakeFieldDescriptor<T>("IsSpawnLimited", FieldKind::Bool, &BoolToText<T>, &BoolFromText<T>,
                                    &T::GetIsSpawnLimited, &T::SetIsSpawnLimited));
    AddField(MakeFieldDescriptor<T>("InLimitEventId", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetInLimitEventId, &T::SetInLimitEventId));
    AddField(MakeFieldDescriptor<T>("OverLimitEventId", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetOverLimitEventId, &T::SetOverLimitEventId));
}
