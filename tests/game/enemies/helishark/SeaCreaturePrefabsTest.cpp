// The content prefabs of the heli-sharks, shell-fish and sea-horse start as the enemies they are:
// the level manager counts each heli-shark and shell-fish up when it starts and down when it
// dies, the minion counts only once its entry is over, and the sea-horse counts for nothing.

#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/PrefabCache.h"
#include "game/rules/GenericHealth.h"
#include "game/enemies/helishark/HeliSharkMain.h"
#include "game/enemies/helishark/HeliSharkRedMain.h"
#include "game/enemies/seahorse/SeahorseMain.h"
#include "game/enemies/shellfish/ShellFishMain.h"
#include "game/enemies/shellfish/ShellFishRedMain.h"
#include "game/levels/StandardLvlMgr.h"
#include "tests/support/EnemyFixture.h"

#include <gtest/gtest.h>

namespace
{

class SeaCreaturePrefabsTest : public qwtest::EnemyFixture
{
};

TEST_F(SeaCreaturePrefabsTest, TheManagerCountsEachKindUpAndDown)
{
    QueueDrawSequence(20000, [](int) { return 16383; });
    LoadReadable("object LevelManager\n  component StandardLvlMgr\n    PlayerTankName = TankPlayer\n");
    LoadTankStandIn("0 0 -200");
    Step();
    StandardLvlMgr* manager = Find<StandardLvlMgr>("LevelManager");
    ASSERT_NE(manager, nullptr);
    const struct
    {
        const char* Prefab;
        EnemyKind Kind;
        const char* HealthObject; // the object whose GenericHealth the death looks at
    } cases[] = {{"HeliShark", EnemyKind::HeliShark, "HeliShark"},
                 {"HeliSharkRed", EnemyKind::HeliShark, "HeliSharkRed"},
                 {"ShellFish", EnemyKind::ShellFish, "Body"},
                 {"ShellFishRed", EnemyKind::ShellFish, "Body"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Prefab);
        GameObject* enemy = PrefabCache::Instantiate(c.Prefab);
        ASSERT_NE(enemy, nullptr);
        const int before = manager->GetLiveEnemyCount(c.Kind);
        Step();
        EXPECT_EQ(manager->GetLiveEnemyCount(c.Kind), before + 1);
        GenericHealth* health = FindGameObject(c.HealthObject)->Get<GenericHealth>();
        ASSERT_NE(health, nullptr);
        health->Health = 0.0f;
        Step(2);
        EXPECT_EQ(manager->GetLiveEnemyCount(c.Kind), before);
        EXPECT_EQ(FindGameObject(c.Prefab), nullptr);
    }

    GameObject* minion = PrefabCache::Instantiate("HeliSharkMinion");
    ASSERT_NE(minion, nullptr);
    minion->GetTransform()->SetPosition({0, 57, 0});
    Step(64);
    EXPECT_EQ(manager->GetLiveEnemyCount(EnemyKind::HeliShark), 0) << "still sinking";
    Step(5 * 60);
    EXPECT_EQ(manager->GetLiveEnemyCount(EnemyKind::HeliShark), 1);
    EXPECT_NEAR(WorldPositionOf("HeliSharkMinion").y, 7.0f, 1e-3f);

    GameObject* seahorse = PrefabCache::Instantiate("Seahorse");
    ASSERT_NE(seahorse, nullptr);
    Step();
    EXPECT_NE(Find<SeahorseMain>("Seahorse"), nullptr);
    EXPECT_EQ(manager->GetLiveEnemyCount(EnemyKind::ShellFish), 0);
    EXPECT_EQ(manager->GetLiveEnemyCount(EnemyKind::HeliShark), 1);
}

} // namespace
