#include "engine/core/objects/GameObject.h"
#include "engine/base/HashName.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/core/util/ValueStore.h"
#include "engine/graphics/gui/GUIText.h"
#include "game/player/economy/Buyable.h"
#include "game/player/economy/CoinInterface.h"
#include "game/player/economy/CoinMagnet.h"
#include "game/player/economy/ScenePlayerDataManager.h"
#include "game/player/tank/TankControllerIso.h"
#include "game/player/economy/TankPickUpInterface.h"
#include "game/player/weapons/TankWeapPickUp.h"
#include "tests/game/player/economy/EconomyScene.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

const std::string Pod = "Weap_RocketPod", Fire = "Weap_Fire";

class PlayerIsoDemo2Test : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        ScenarioHarness::SetUp();
        ASSERT_TRUE(PrefabCache::Preload(Pod));
        ASSERT_TRUE(PrefabCache::Preload(Fire));
    }
    void TearDown() override
    {
        BeginCapture();
        ValueStore& store = ValueStore::Instance();
        store.Erase("P_Coins");
        for (int i = 0; i < 8; ++i)
            store.Erase("Gun_" + std::to_string(i));
        EndCapture();
        ScenarioHarness::TearDown();
    }
    std::vector<std::string> Weapons() const
    {
        std::vector<std::string> out;
        for (const GameObjectHandle& socket : Find<TankWeapPickUp>("GunEmplacSys")->Sockets)
        {
            const GameObject* weapon = GetSocketWeapon(socket);
            out.push_back(weapon ? weapon->GetName() : "");
        }
        return out;
    }
};

// The tank of a first level, with weapons in slots 0 and 5 and 23 coins, leaves through a scene
// change whose own start asks for the save; the second range's tank has the same weapons in the
// same slots and the same coins once its "LoadPlayer" ends.
TEST_F(PlayerIsoDemo2Test, ASceneChangeKeepsTheCoinsAndTheWeaponsInTheirSlots)
{
    LoadReadable(qwtest::EconomyTankSource("", "object PlayerData\n"
                                               "  component ScenePlayerDataManager\n"
                                               "    SaveDataId = SavePlayer\n"
                                               "object Script_Next\n"
                                               "  component LoadSceneScenario\n"
                                               "    SceneName = player_iso_demo2.scn\n"
                                               "    ScenarioTriggerId = GoNext\n"
                                               "    ScenarioStringId = SavePlayer\n"));
    Step();
    auto* mount = Find<TankWeapPickUp>("GunEmplacSys");
    ASSERT_TRUE(mount->InstallWeaponAt(HashName(std::string_view(Pod)), 0));
    ASSERT_TRUE(mount->InstallWeaponAt(HashName(std::string_view(Fire)), 5));
    Find<CoinInterface>("GunEmplacSys")->Coins = 23;
    Step();
    Queue(LEVEL_EVENT_END, "GoNext");
    BeginCapture();
    const bool loaded = StepUntil(LEVEL_EVENT_END, "LoadPlayer", 60);
    Step();
    EndCapture();
    ASSERT_TRUE(loaded);
    ASSERT_NE(FindGameObject("ShopStand_Weap"), nullptr) << "the second range is loaded";
    EXPECT_EQ(Weapons(), (std::vector<std::string>{Pod, "", "", "", "", Fire, "", ""}));
    auto* wallet = Find<CoinInterface>("GunEmplacSys");
    EXPECT_EQ(wallet->Coins, 23);
    EXPECT_EQ(wallet->CounterText->Text, "23");
}

// Driving the tank down the row of coins collects every one of them, and the three magnet coins
// off to the sides fly in to the tank.
TEST_F(PlayerIsoDemo2Test, DrivingThroughTheCoinsRaisesTheCounter)
{
    RequestSceneLoad("Assets\\Scenes\\player_iso_demo2.scn");
    BeginCapture();
    Step(2);
    EndCapture();
    Step(10); // "LoadPlayer" ends with nothing stored
    qwtest::SetEconomyLayerPairs();
    auto* wallet = Find<CoinInterface>("GunEmplacSys");
    ASSERT_NE(wallet, nullptr);
    ASSERT_EQ(wallet->Coins, 0);
    Transform* tank = FindGameObject("TankPlayer")->GetTransform();
    for (int frame = 0; frame < 150; ++frame)
    {
        tank->Position.z -= 0.2f;
        tank->Dirty = 1;
        Step();
    }
    EXPECT_GE(wallet->Coins, 7) << "the row, and the magnet coins that caught up already";
    EXPECT_EQ(FindGameObject("Coin3"), nullptr);
    Step(120);
    EXPECT_EQ(wallet->Coins, 10);
    EXPECT_EQ(wallet->CounterText->Text, "10");
    for (const char* coin : {"Coin0", "Coin6", "MagnetCoin0", "MagnetCoin1", "MagnetCoin2"})
        EXPECT_EQ(FindGameObject(coin), nullptr) << coin;
}

// What the economy looks for in the authored tree: the tank's Audio seven levels above the
// wallet, the eight sockets bound, the wheel closed by the tank's own hit report, the magnet
// triggers on layer 6 under coins on layer 9, and the stands on 13.
TEST_F(PlayerIsoDemo2Test, TheRangeCarriesWhatTheEconomyLooksFor)
{
    RequestSceneLoad("Assets\\Scenes\\player_iso_demo2.scn");
    BeginCapture();
    Step(5);
    EndCapture();
    const GameObject* emplacement = FindGameObject("GunEmplacSys");
    ASSERT_NE(emplacement, nullptr);
    EXPECT_EQ(emplacement->Get<CoinInterface>()->Sound.Get(), FindGameObject("TankPlayer")->GetAudio());
    for (const GameObjectHandle& socket : emplacement->Get<TankWeapPickUp>()->Sockets)
        EXPECT_NE(socket.Get(), nullptr);
    const std::string& onHit = FindGameObject("TankPlayer")->Get<TankControllerIso>()->OnHit;
    EXPECT_FALSE(onHit.empty());
    EXPECT_EQ(emplacement->Get<TankPickUpInterface>()->OnHitId, onHit);
    for (const char* coin : {"MagnetCoin0", "MagnetCoin1", "MagnetCoin2"})
    {
        SCOPED_TRACE(coin);
        EXPECT_EQ(FindGameObject(coin)->GetCollision3D()->MaskLayer, 9);
        const GameObject* magnet = FindGameObject(std::string(coin) + "Magnet");
        EXPECT_EQ(magnet->GetCollision3D()->MaskLayer, 6);
        EXPECT_NE(magnet->Get<CoinMagnet>(), nullptr);
    }
    EXPECT_EQ(FindGameObject("ShopStand_Weap")->GetCollision3D()->MaskLayer, 13);
    EXPECT_EQ(FindGameObject("ShopStand_Weap")->Get<Buyable>()->Weap, HashName(std::string_view(Pod)));
    EXPECT_EQ(FindGameObject("ShopStand_Item")->Get<ShopItem>()->Cost, 5);
    EXPECT_NE(FindGameObject("PlayerData")->Get<ScenePlayerDataManager>(), nullptr);
}

} // namespace
