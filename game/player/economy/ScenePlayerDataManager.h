#pragma once
// Carries the player's coins and weapons from one scene to the next through the ValueStore:
// "P_Coins" (the wallet's count) and "Gun_0" to "Gun_7" (the name of the weapon in each socket,
// empty for a free one). A LEVEL_EVENT_START named "SaveDataId" saves, a LEVEL_EVENT_END named
// "LoadDataId" restores into the tank of this scene, one named "ClearDataId" erases (load wins
// when both match). It keeps nothing itself; the tank is found on "GunEmplacSys".

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/components/GameComponent.h"
#include "game/rules/Scenario.h"

#include <string>

namespace ComponentNames
{
inline constexpr char ScenePlayerDataManager[] = "ScenePlayerDataManager";
}

class ScenePlayerDataManager : public GameComponent<ScenePlayerDataManager, ComponentNames::ScenePlayerDataManager>
{
public:
    // Subscribes the save handler to LEVEL_EVENT_START and the load handler to LEVEL_EVENT_END,
    // and watches the scene's unload (see OnSceneUnload).
    void Init() override;
    void OnDestroy() override;

    void OnSaveEvent(const EventType& event);
    void OnLoadEvent(const EventType& event);

    // Whether the wallet and the mount resolve (found again on "GunEmplacSys" when not); the
    // wheel is taken too but not required.
    bool FindPlayerComponents();
    // The count and the eight names into the store.
    void Save();
    // The stored count and weapons into this scene's tank. A missing key ends the walk over the
    // slots as the store reports it; a value of the wrong kind, a negative count or a name that
    // is no prefab is reported on its own line and skipped, and the other keys still load.
    void Load();
    void ClearPlayerData();

    // When the scene goes before a requested save arrived: the save event was the start of the
    // scene-changing scenario itself, queued in the frame that asked for the new scene, and the
    // unload drops it with every queued event. The data is saved here instead.
    void OnSceneUnload();

    // "SaveDataId", "LoadDataId", "ClearDataId" after "Active".
    static void BuildFields();

    const std::string& GetSaveDataId() const { return SaveDataId; }
    void SetSaveDataId(const std::string& v) { SaveDataId = v; }
    const std::string& GetLoadDataId() const { return LoadDataId; }
    void SetLoadDataId(const std::string& v) { LoadDataId = v; }
    const std::string& GetClearDataId() const { return ClearDataId; }
    void SetClearDataId(const std::string& v) { ClearDataId = v; }

    std::string SaveDataId;
    std::string LoadDataId;
    std::string ClearDataId;
    CompHandle<CustomComponent> Wallet; // CoinInterface of "GunEmplacSys"
    CompHandle<CustomComponent> Mount;  // TankWeapPickUp
    CompHandle<CustomComponent> Wheel;  // TankPickUpInterface
    ScenarioSubscription SaveSubscription;
    ScenarioSubscription LoadSubscription;

private:
    bool SaveWasRequested() const;
    std::string UnloadCallbackName() const;
};
