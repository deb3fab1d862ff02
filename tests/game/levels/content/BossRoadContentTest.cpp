// The shore's way to the boss: coins paid at the red gate stand point level 1's win at the boss
// level; a purchase at the other item stand, before or after, does not, and does not use up the
// boss stand's deal; too few coins buy nothing. The bought level 1 then wins into the boss level,
// whose manager sends a retry back to the shore.

#include "engine/app/Engine.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/util/ValueStore.h"
#include "engine/platform/system/Random.h"
#include "game/levels/CheckPointSystem.h"
#include "game/levels/StandardLvlMgr.h"
#include "game/player/economy/CoinInterface.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

constexpr int kSpaceKey = 0x39;

class BossRoad : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        CheckPointSystem::FirstStart = false;
        FirstScene = "Assets\\Scenes\\level1.scn";
        ScenarioHarness::SetUp();
        platform::SetGameRandSource(nullptr);
        platform::GameSRand(45u);
        ValueStore::Instance().SetString("LastSceneName", "");
        Step(5);
        ASSERT_NE(Wallet(), nullptr);
        ASSERT_NE(Manager(), nullptr);
    }

    void TearDown() override
    {
        ScenarioHarness::TearDown();
        testing::internal::CaptureStdout();
        for (const char* key : {"P_Coins", "LastSceneName", "Gun_0", "Gun_1", "Gun_2", "Gun_3", "Gun_4", "Gun_5", "Gun_6",
                                "Gun_7"})
            if (ValueStore::Instance().Contains(key))
                ValueStore::Instance().Erase(key);
        testing::internal::GetCapturedStdout();
    }

    CoinInterface* Wallet() const { return Find<CoinInterface>("GunEmplacSys"); }
    StandardLvlMgr* Manager() const { return Find<StandardLvlMgr>("LevelManager"); }

    // The tank put down at the object (through the zones around it, as a drive would), a moment to
    // settle, then Space pressed and released there, and the purchase's script given time to run.
    void BuyAt(const char* stand)
    {
        Transform* tank = TransformOf("TankPlayer");
        Transform* at = TransformOf(stand);
        ASSERT_NE(tank, nullptr);
        ASSERT_NE(at, nullptr) << stand;
        tank->SetWorldPosition(at->GetWorldPosition());
        tank->Dirty = 1;
        Step(10);
        SetKey(kSpaceKey, true);
        Step(2);
        SetKey(kSpaceKey, false);
        Step(10);
    }

    void Leave()
    {
        Transform* tank = TransformOf("TankPlayer");
        tank->SetWorldPosition({0.0f, tank->GetWorldPosition().y, 0.0f});
        tank->Dirty = 1;
        Step(10);
    }
};

TEST_F(BossRoad, OnlyThePurchaseAtTheRedGatePointsTheWinAtTheBossLevel)
{
    ASSERT_EQ(Manager()->GetWinNextScene(), "level2.scn");
    Wallet()->AddCoins(20);

    // The other item stand first: its price goes, the win stays.
    BuyAt("ShopStand_Item");
    EXPECT_EQ(Wallet()->Coins, 15);
    EXPECT_EQ(Manager()->GetWinNextScene(), "level2.scn");
    EXPECT_FALSE(Heard(LEVEL_EVENT_END, "BossRoad_Bought"));
    Leave();

    BuyAt("ShopStand_Boss");
    EXPECT_EQ(Wallet()->Coins, 7);
    EXPECT_EQ(Manager()->GetWinNextScene(), "bosslevel.scn");
    EXPECT_EQ(Manager()->GetDifficultyModifier(), 0.0f);
    std::string last;
    EXPECT_TRUE(ValueStore::Instance().GetString("LastSceneName", last));
    EXPECT_EQ(last, "level1.scn");
    // One deal ran (each starts under that name; the stand's toggles pass its end on again).
    EXPECT_EQ(CountOf(LEVEL_EVENT_START, "BossRoad_Bought"), 1);

    // The stand closes (a second press takes nothing) and its beacon is lit.
    BuyAt("ShopStand_Boss");
    EXPECT_EQ(Wallet()->Coins, 7);
    GameObject* beacon = FindGameObject("BossRoad_Beacon");
    ASSERT_NE(beacon, nullptr);
    ASSERT_NE(beacon->GetRenderer(), nullptr);
    EXPECT_TRUE(beacon->GetRenderer()->IsActive());
}

TEST_F(BossRoad, PurchasesAtTheOtherStandAfterVisitingTheRedGateLeaveTheWinAndTheDealAlone)
{
    // At the red gate with too few coins: nothing is paid and nothing changes.
    Wallet()->AddCoins(5);
    BuyAt("ShopStand_Boss");
    EXPECT_EQ(Wallet()->Coins, 5);
    EXPECT_EQ(Manager()->GetWinNextScene(), "level2.scn");
    Leave();

    // Straight on to the other stand, where it buys three times.
    Wallet()->AddCoins(10);
    for (int i = 0; i < 3; ++i)
        BuyAt("ShopStand_Item");
    EXPECT_EQ(Wallet()->Coins, 0);
    EXPECT_EQ(Manager()->GetWinNextScene(), "level2.scn");
    EXPECT_FALSE(Heard(LEVEL_EVENT_END, "BossRoad_Bought"));
    Leave();

    // Back at the red gate with the price: the deal is still there.
    Wallet()->AddCoins(8);
    BuyAt("ShopStand_Boss");
    EXPECT_EQ(Wallet()->Coins, 0);
    EXPECT_EQ(Manager()->GetWinNextScene(), "bosslevel.scn");
}

TEST_F(BossRoad, TheBoughtShoreWinsIntoTheBossLevelWhoseRetryGoesBackToTheShore)
{
    Wallet()->AddCoins(8);
    BuyAt("ShopStand_Boss");
    ASSERT_EQ(Manager()->GetWinNextScene(), "bosslevel.scn");

    Transform* tank = TransformOf("TankPlayer");
    tank->SetWorldPosition(TransformOf("Exit_L1")->GetWorldPosition());
    tank->Dirty = 1;
    BeginCapture();
    bool arrived = false;
    for (int i = 0; i < 900 && !arrived; ++i)
    {
        Step();
        arrived = GetSceneName() == "Assets\\Scenes\\bosslevel.scn" && !engine->Objects.LoadRequest &&
                  FindGameObject("LevelManager");
    }
    Step(5);
    const std::string printed = EndCapture();
    ASSERT_TRUE(arrived) << GetSceneName() << "\n" << printed;
    EXPECT_EQ(printed.find("Cannot load"), std::string::npos) << printed;
    StandardLvlMgr* boss = Manager();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->GetResetNextScene(), "level1.scn");
    EXPECT_EQ(boss->GetWinNextScene(), "ending.scn");
}

} // namespace
