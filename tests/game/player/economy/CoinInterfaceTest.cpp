#include "game/player/economy/CoinInterface.h"

#include "engine/core/objects/GameObject.h"
#include "engine/base/HashName.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/GUIText.h"
#include "game/rules/PlayerEvents.h"
#include "game/player/weapons/TankWeapPickUp.h"
#include "game/presentation/UI_Warning_Notification.h"
#include "tests/game/player/economy/EconomyScene.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace
{

constexpr int KeySpace = 0x39, KeyLeftCtrl = 0x1D, KeyJ = 0x24;

class CoinInterfaceTest : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        ScenarioHarness::SetUp();
        qwtest::SetEconomyLayerPairs();
        ASSERT_TRUE(PrefabCache::Preload("Weap_RocketPod"));
        Recorder.Listen(PlayerEventType::KeyOf(PLAYER_BUY));
    }
    // The tree and what extra adds; the frame in which everything starts.
    void Load(const std::string& extra, const std::string& tankComponents = "")
    {
        LoadReadable(qwtest::EconomyTankSource(tankComponents, extra));
        Step();
        Wallet = Find<CoinInterface>("GunEmplacSys");
        Mount = Find<TankWeapPickUp>("GunEmplacSys");
        Warning = Find<UI_Warning_Notification>("GunEmplacSys");
        ASSERT_NE(Wallet, nullptr);
        ASSERT_NE(Mount, nullptr);
        ASSERT_NE(Warning, nullptr);
    }
    void ReleaseSpace()
    {
        SetKey(KeySpace, true);
        Step();
        SetKey(KeySpace, false);
        Step();
    }
    int Held() const
    {
        int n = 0;
        for (const GameObjectHandle& socket : Mount->Sockets)
            n += GetSocketWeapon(socket) != nullptr;
        return n;
    }
    // The kind the notice shows, -1 while hidden.
    int WarningShown() const
    {
        if (!Warning->Image || !Warning->Image->Active)
            return -1;
        for (size_t k = 0; k < Warning->Textures.size(); ++k)
            if (Warning->Textures[k] == Warning->Image->Texture)
                return int(k);
        return -2;
    }
    static std::string Stand(const std::string& name, const std::string& data)
    {
        return qwtest::TouchingObject(name, 13, data);
    }

    qwtest::EventRecorder Recorder{&Frame};
    CoinInterface* Wallet = nullptr;
    TankWeapPickUp* Mount = nullptr;
    UI_Warning_Notification* Warning = nullptr;
};

// A coin touched is counted once, drawn in the counter and gone at the end of the frame, even
// when a second collider of the tank (a part passing its contacts on) touches it in the same
// frame.
TEST_F(CoinInterfaceTest, ACoinCountsOnceEvenUnderTwoTankColliders)
{
    Load(qwtest::TouchingObject("Coin", 9) + qwtest::TouchingObject("OtherCoin", 9),
         "  component Collision3D\n    Type = 2\n    Dimensions = 1 1 1\n    MaskLayer = 3\n"
         "  component SubCompCollider\n");
    Step();
    EXPECT_EQ(Wallet->Coins, 2) << "two coins, each under two tank colliders";
    EXPECT_EQ(Wallet->CounterText->Text, "2");
    EXPECT_EQ(FindGameObject("Coin"), nullptr);
    EXPECT_EQ(FindGameObject("OtherCoin"), nullptr);
    Step(3);
    EXPECT_EQ(Wallet->Coins, 2);
}

struct ShopCase
{
    const char* Name;
    std::string StandData; // the stand's components
    int Coins;
    int FilledSlots;
    int CoinsAfter;
    int HeldAfter; // weapons on the mount after the purchase
    int Warning;   // the kind shown, -1 for none
    int Buys;      // PLAYER_BUY events delivered
};

void PrintTo(const ShopCase& c, std::ostream* out)
{
    *out << c.Name;
}

class ShopTest : public CoinInterfaceTest, public ::testing::WithParamInterface<ShopCase>
{
};

// Releasing Space at a stand: a weapon stand mounts its weapon and takes the price only when
// the weapon could be mounted; an item stand takes the price and announces PLAYER_BUY two
// frames later with no sound; too few coins or full slots only warn.
TEST_P(ShopTest, ReleasingSpaceAtAStandBuysOrWarns)
{
    const ShopCase& c = GetParam();
    Load(Stand("Stand", c.StandData));
    for (int i = 0; i < c.FilledSlots; ++i)
        ASSERT_TRUE(Mount->InstallWeapon(HashName(std::string_view("Weap_RocketPod"))));
    Wallet->Coins = c.Coins;
    Wallet->RefreshText();
    Step();
    SetKey(KeySpace, true);
    Step(2);
    EXPECT_EQ(Wallet->Coins, c.Coins) << "holding Space buys nothing";
    SetKey(KeySpace, false);
    Step();
    const int releaseFrame = Frame;
    EXPECT_EQ(Wallet->Coins, c.CoinsAfter);
    EXPECT_EQ(Wallet->CounterText->Text, std::to_string(c.CoinsAfter));
    EXPECT_EQ(Held(), c.HeldAfter);
    EXPECT_EQ(WarningShown(), c.Warning);
    Step(3);
    ASSERT_EQ(int(Recorder.Records.size()), c.Buys);
    if (c.Buys)
    {
        EXPECT_EQ(Recorder.Records[0].Frame, releaseFrame + 2);
    }
    EXPECT_EQ(Wallet->Coins, c.CoinsAfter) << "one purchase per release";
}

const std::string Weapon = "  component Buyable\n    Weap = Weap_RocketPod\n    Cost = 10\n";
const std::string Item = "  component ShopItem\n    Cost = 5\n";

INSTANTIATE_TEST_SUITE_P(Stands, ShopTest,
                         ::testing::Values(ShopCase{"WeaponAffordable", Weapon, 10, 0, 0, 1, -1, 0},
                                           ShopCase{"WeaponOneCoinShort", Weapon, 9, 0, 9, 0, WarningNotEnoughCoins, 0},
                                           ShopCase{"WeaponSlotsFull", Weapon, 10, 8, 10, 8, WarningNoFreeSlot, 0},
                                           ShopCase{"WeaponNotCached",
                                                    "  component Buyable\n    Weap = NoSuchWeapon\n    Cost = 10\n", 10,
                                                    0, 10, 0, -1, 0},
                                           ShopCase{"BuyableWinsOverShopItem", Weapon + Item, 12, 0, 2, 1, -1, 0},
                                           ShopCase{"ItemAffordable", Item, 7, 0, 2, 0, -1, 1},
                                           ShopCase{"ItemShort", Item, 4, 0, 4, 0, WarningNotEnoughCoins, 0},
                                           ShopCase{"StandWithoutData", "", 10, 0, 10, 0, -1, 0}),
                         [](const ::testing::TestParamInfo<ShopCase>& info) { return std::string(info.param.Name); });

// Two stands in contact at once: each release buys from one of them only.
TEST_F(CoinInterfaceTest, TwoStandsBuyOncePerRelease)
{
    Load(Stand("StandA", Weapon) + Stand("StandB", Weapon));
    Wallet->Coins = 100;
    ReleaseSpace();
    EXPECT_EQ(Wallet->Coins, 90);
    EXPECT_EQ(Held(), 1);
    ReleaseSpace();
    EXPECT_EQ(Wallet->Coins, 80);
    EXPECT_EQ(Held(), 2);
}

// AddCoins has no lower bound; Left Ctrl with J adds 100 once per press of J however long it is
// held; the wallet's sound is the tank's Audio seven levels up.
TEST_F(CoinInterfaceTest, AddCoinsAndTheDebugKey)
{
    Load("");
    EXPECT_EQ(Wallet->Sound.Get(), FindGameObject("TankPlayer")->GetAudio());
    EXPECT_EQ(Wallet->CounterText->Text, "0");
    EXPECT_EQ(Wallet->CounterImage->Size, (Vec2{239.0f, 67.0f}));
    EXPECT_EQ(Wallet->CounterImage->Position, (Vec2{210.0f, 131.0f})) << "under the health frame";
    Wallet->Coins = 15;
    Wallet->AddCoins(-20);
    EXPECT_EQ(Wallet->CounterText->Text, "-5");
    SetKey(KeyJ, true);
    Step(2);
    EXPECT_EQ(Wallet->Coins, -5) << "J alone";
    SetKey(KeyJ, false);
    SetKey(KeyLeftCtrl, true);
    Step();
    SetKey(KeyJ, true);
    Step(3);
    EXPECT_EQ(Wallet->Coins, 95);
    SetKey(KeyJ, false);
    Step();
    SetKey(KeyJ, true);
    Step();
    EXPECT_EQ(Wallet->Coins, 195);
    EXPECT_EQ(Wallet->CounterText->Text, "195");
}

} // namespace
