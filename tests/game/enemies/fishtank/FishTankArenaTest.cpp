#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Quaternion.h"
#include "game/rules/EnemyEvents.h"
#include "game/enemies/fishtank/FishTankMain.h"
#include "game/rules/GenericHealth.h"
#include "game/levels/StandardLvlMgr.h"
#include "game/rules/BasicRocket.h"
#include "tests/support/EnemyFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

class FishTankArenaTest : public qwtest::EnemyFixture
{
protected:
    void SetUp() override
    {
        StepSeconds = 1.0 / 60.0;
        EnemyFixture::SetUp();
    }
};

// The real "FishTank" prefab in a walled arena with the level manager first and a stand-in
// player: it notices the player, chases along a wall that pushes it aside, brakes, fires a shell
// that reaches the player (its layer-5 shell takes health off the player), dies to a player
// rocket on layer 4, and the manager's count goes 1 then 0; the coin magnet it leaves lies 3
// above where it died.
TEST_F(FishTankArenaTest, FishTankHuntsThePlayerAndFallsToItsRocket)
{
    // Every draw is half the range: the death roll lands between the two drop thresholds.
    QueueDrawSequence(20000, [](int) { return 16383; });
    LoadReadable("object LevelManager\n"
                 "  component StandardLvlMgr\n"
                 "    PlayerTankName = TankPlayer\n"
                 "object TankPlayer\n"
                 "  component Collision3D\n"
                 "    Type = 2\n"
                 "    Dimensions = 1.5 1.5 1.5\n"
                 "    MaskLayer = 3\n"
                 "  component GenericHealth\n"
                 "    Health = 100\n"
                 "object SideWall\n"
                 "  position -3 1 60\n"
                 "  component Collision3D\n"
                 "    Type = 2\n"
                 "    Dimensions = 1 2 20\n"
                 "    MaskLayer = 0\n");
    Step();
    StandardLvlMgr* manager = Find<StandardLvlMgr>("LevelManager");
    ASSERT_NE(manager, nullptr);

    GameObject* tank = PrefabCache::Instantiate("FishTank");
    ASSERT_NE(tank, nullptr);
    Transform* tankTransform = tank->GetTransform();
    tankTransform->SetPosition({-1.5f, 0.0f, 60.0f});
    tankTransform->SetRotation(QuaternionFromAxisAngle(Vec3{0, 1, 0}, 3.14159265f));
    Step();
    EXPECT_EQ(manager->GetLiveEnemyCount(EnemyKind::FishTank), 1);
    auto* main = tank->Get<FishTankMain>();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(main->Started);

    GenericHealth* player = FindGameObject("TankPlayer")->Get<GenericHealth>();
    float startX = tankTransform->GetWorldPosition().x;
    bool chased = false;
    bool engaged = false;
    for (int i = 0; i < 1200 && player->Health == 100.0f; ++i)
    {
        Step();
        chased = chased || main->State == static_cast<int32_t>(FishTankState::Chase);
        engaged = engaged || main->State == static_cast<int32_t>(FishTankState::Engage);
    }
    EXPECT_TRUE(chased);
    EXPECT_TRUE(engaged);
    EXPECT_LT(player->Health, 100.0f) << "a shell reached the player";
    EXPECT_GT(tankTransform->GetWorldPosition().x, startX + 0.5f) << "the wall pushed it aside";

    // One player rocket on layer 4, just in front of the tank and aimed at it, finishes it.
    tank->Get<FishTankMain>()->Parts.Health()->Health = 30.0f;
    const Vec3 at = tankTransform->GetWorldPosition();
    GameObject* rocket = PrefabCache::Instantiate("Proj_TankShell");
    ASSERT_NE(rocket, nullptr);
    rocket->Get<BasicRocket>()->PlaceAt(QuaternionFromAxisAngle(Vec3{0, 1, 0}, 0.0f), at + Vec3{0, 1, -4});
    for (int i = 0; i < 30 && FindGameObject("FishTank"); ++i)
        Step();
    EXPECT_EQ(FindGameObject("FishTank"), nullptr);
    EXPECT_EQ(manager->GetLiveEnemyCount(EnemyKind::FishTank), 0);
    const GameObject* drop = FindGameObject("Drop_CoinMagnet");
    ASSERT_NE(drop, nullptr);
    EXPECT_NEAR(drop->GetTransform()->GetWorldPosition().y, at.y + 3.0f, 0.5f);
}

} // namespace
