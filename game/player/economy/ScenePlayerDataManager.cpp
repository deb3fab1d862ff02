/*
 * Moves coins and weapon names between the tank and the ValueStore when named level events arrive.
 * Init subscribes the two handlers and an unload callback; the handlers compare the event's name
 * with the configured ids and call Save, Load or ClearPlayerData. Save and Load first resolve the
 * tank's components through FindPlayerComponents and do nothing without a wallet and a mount. The
 * unload callback makes up for a save event that was asked for but would be lost with the scene.
 */
#include "game/player/economy/ScenePlayerDataManager.h"

#include "engine/app/Engine.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/base/HashName.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/SceneCallbackKind.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/util/ValueStore.h"
#include "game/player/economy/CoinInterface.h"
#include "game/player/economy/TankPickUpInterface.h"
#include "game/player/weapons/TankWeapPickUp.h"
#include "game/rules/LoadSceneScenario.h"

#include <cstdio>

REGISTER_COMPONENT(ScenePlayerDataManager);

namespace
{
constexpr int SlotCount = 8;
const std::string CoinsKey = "P_Coins";

// Slot 3 gives "Gun_3". Save, Load and ClearPlayerData share this key, so a change here also
// orphans names already stored.
std::string GunKey(int slot)
{
    return "Gun_" + std::to_string(slot);
}

template <typename T> CompHandle<CustomComponent> HandleOf(const GameObject* object)
{
    return CompHandle<CustomComponent>(object ? object->Get<T>() : nullptr);
}
} // namespace

void ScenePlayerDataManager::Init()
{
    SaveSubscription.Reset(MakeCallbackCell<ScenePlayerDataManager>(this, &ScenePlayerDataManager::OnSaveEvent));
    SaveSubscription.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_START));
    LoadSubscription.Reset(MakeCallbackCell<ScenePlayerDataManager>(this, &ScenePlayerDataManager::OnLoadEvent));
    LoadSubscription.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_END));
    // The callback holds a handle instead of this, so a call after the component is gone can find
    // null rather than use a dangling pointer.
    const CompHandle<CustomComponent> self(this);
    Engine::Instance()->Objects.SetCallback(static_cast<int>(SceneCallbackKind::Unload), UnloadCallbackName(),
                                            [self]
                                            {
                                                if (auto* manager = static_cast<ScenePlayerDataManager*>(self.Get()))
                                                    manager->OnSceneUnload();
                                            });
}

void ScenePlayerDataManager::OnDestroy()
{
    SaveSubscription.Unsubscribe();
    SaveSubscription.Reset(nullptr);
    LoadSubscription.Unsubscribe();
    LoadSubscription.Reset(nullptr);
    // The engine instance may be gone by the time components are destroyed, so it is tested here
    // although Init uses it directly.
    if (Engine* engine = Engine::Instance())
        engine->Objects.RemoveSceneCallback(SceneCallbackKind::Unload, UnloadCallbackName());
}

std::string ScenePlayerDataManager::UnloadCallbackName() const
{
    // The index keeps the callbacks of several managers apart. Registration and both removals must
    // build the same string, or the callback stays registered.
    return "ScenePlayerDataManager" + std::to_string(Index);
}

void ScenePlayerDataManager::OnSaveEvent(const EventType& event)
{
    const std::string* name = LevelEventName(event);
    // An empty id means the action is not configured, so it must not match an event whose name is
    // empty as well.
    if (name && !SaveDataId.empty() && *name == SaveDataId)
        Save();
}

void ScenePlayerDataManager::OnLoadEvent(const EventType& event)
{
    const std::string* name = LevelEventName(event);
    if (!name)
        return;
    if (!LoadDataId.empty() && *name == LoadDataId)
        Load();
    else if (!ClearDataId.empty() && *name == ClearDataId)
        ClearPlayerData();
}

bool ScenePlayerDataManager::FindPlayerComponents()
{
    // The wheel is not part of this test: while wallet and mount resolve, a missing wheel is not
    // looked for again.
    if (Wallet.Get() && Mount.Get())
        return true;
    const GameObject* emplacement = Engine::Instance()->Objects.FindByName("GunEmplacSys");
    Wallet = HandleOf<CoinInterface>(emplacement);
    Mount = HandleOf<TankWeapPickUp>(emplacement);
    Wheel = HandleOf<TankPickUpInterface>(emplacement);
    return Wallet.Get() && Mount.Get();
}

void ScenePlayerDataManager::Save()
{
    if (!FindPlayerComponents())
        return;
    ValueStore& store = ValueStore::Instance();
    store.SetInt(CoinsKey, static_cast<CoinInterface*>(Wallet.Get())->Coins);
    const auto* mount = static_cast<TankWeapPickUp*>(Mount.Get());
    for (int i = 0; i < SlotCount; ++i)
    {
        const GameObject* weapon = GetSocketWeapon(mount->Sockets[size_t(i)]);
        // A free socket is stored as an empty name rather than left out, because Load stops at the
        // first missing key and would drop the weapons in later slots.
        store.SetString(GunKey(i), weapon ? weapon->GetName() : std::string());
    }
}

void ScenePlayerDataManager::Load()
{
    if (!FindPlayerComponents())
        return;
    ValueStore& store = ValueStore::Instance();
    auto* wallet = static_cast<CoinInterface*>(Wallet.Get());
    int32_t coins = 0;
    // Taken before the read, to tell a key that is absent, which is normal and silent, from one
    // that holds another kind of value, which is reported.
    const bool hadCoins = store.Contains(CoinsKey);
    if (store.GetInt(CoinsKey, coins))
    {
        if (coins < 0)
            std::printf("ScenePlayerDataManager: %s is %d, below zero; the wallet keeps its coins\n", CoinsKey.c_str(),
                        coins);
        else
        {
            // The count is replaced, not added to, and AddCoins is avoided because it would also
            // play the coin sound.
            wallet->Coins = coins;
            wallet->RefreshText();
        }
    }
    else if (hadCoins)
        std::printf("ScenePlayerDataManager: %s holds no count; the wallet keeps its coins\n", CoinsKey.c_str());

    auto* mount = static_cast<TankWeapPickUp*>(Mount.Get());
    for (int i = 0; i < SlotCount; ++i)
    {
        const std::string key = GunKey(i);
        const bool present = store.Contains(key);
        std::string name;
        if (!store.GetString(key, name))
        {
            // With "Gun_0" to "Gun_2" stored and "Gun_3" absent, slots 0 to 2 are handled and the
            // method returns before reaching the wheel.
            if (!present)
                return; // the first missing key ends the restore, and the wheel is left alone
            std::printf("ScenePlayerDataManager: %s holds no weapon name; slot %d left as it is\n", key.c_str(), i);
            continue;
        }
        // An empty name installs nothing; it does not remove a weapon this scene's tank already
        // has in that slot.
        if (name.empty())
            continue;
        // InstallWeaponAt gets only the hash, so the prefab is loaded here, while its name is
        // still at hand.
        if (!PrefabCache::Preload(name))
        {
            std::printf("ScenePlayerDataManager: %s names no prefab (%s); slot %d left as it is\n", key.c_str(),
                        name.c_str(), i);
            continue;
        }
        mount->InstallWeaponAt(HashName(std::string_view(name)), static_cast<uint32_t>(i));
    }
    if (auto* wheel = static_cast<TankPickUpInterface*>(Wheel.Get()))
        wheel->Hover();
}

// With these keys gone a later Load leaves the wallet alone and returns at slot 0, so the tank
// keeps what its scene gave it.
void ScenePlayerDataManager::ClearPlayerData()
{
    ValueStore& store = ValueStore::Instance();
    store.Erase(CoinsKey);
    for (int i = 0; i < SlotCount; ++i)
        store.Erase(GunKey(i));
}

bool ScenePlayerDataManager::SaveWasRequested() const
{
    if (SaveDataId.empty())
        return false;
    // Looks for a triggered scene change whose own id is SaveDataId, the sign that the save event
    // was due. Dead records stay in the list and are passed over.
    for (const GameObject& object : Engine::Instance()->Objects.Objects)
    {
        if (!object.Alive)
            continue;
        const LoadSceneScenario* change = object.Get<LoadSceneScenario>();
        if (change && change->IsTriggered && change->ScenarioStringId == SaveDataId)
            return true;
    }
    return false;
}

void ScenePlayerDataManager::OnSceneUnload()
{
    Engine::Instance()->Objects.RemoveSceneCallback(SceneCallbackKind::Unload, UnloadCallbackName());
    // A handle can still resolve to a dead record, hence the Alive test. If the save event did get
    // through earlier, this overwrites its values with the current ones.
    if (Alive && SaveWasRequested())
        Save();
}

void ScenePlayerDataManager::BuildFields()
{
    using T = ScenePlayerDataManager;
    using namespace FieldText;
    auto text = [](const char* name, const std::string& (T::*get)() const, void (T::*set)(const std::string&))
    { AddField(MakeFieldDescriptor<T>(name, FieldKind::Plain, &StringToText<T>, &StringFromText<T>, get, set)); };
    text("SaveDataId", &T::GetSaveDataId, &T::SetSaveDataId);
    text("LoadDataId", &T::GetLoadDataId, &T::SetLoadDataId);
    text("ClearDataId", &T::GetClearDataId, &T::SetClearDataId);
}
