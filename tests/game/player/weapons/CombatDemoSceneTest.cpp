#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/core/components/Registration.h"
#include "game/rules/GenericHealth.h"
#include "game/rules/BasicRocket.h"
#include "game/rules/TimedDestroy.h"
#include "game/presentation/Weap_PickUp_Rocket.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace ComponentNames
{
inline constexpr char TestTriggerPuller[] = "TestTriggerPuller";
}

namespace
{

// Pulls the trigger of the weapon on its own object from its update, as the weapon mount does:
// in the frames given, counted from its first update.
class TestTriggerPuller : public GameComponent<TestTriggerPuller, ComponentNames::TestTriggerPuller>
{
public:
    void Update(float) override
    {
        ++Updates;
        for (int frame : PullFrames)
            if (frame == Updates)
                GetOwner()->SendCollision(0, nullptr);
    }
    std::vector<int> PullFrames;
    int Updates = 0;
};
REGISTER_COMPONENT(TestTriggerPuller);

class CombatDemoSceneTest : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        FirstScene = "Assets\\Scenes\\combat_demo.scn";
        ScenarioHarness::SetUp();
        // What the level manager declares for these layers: player projectiles against targets
        // and the floor.
        engine->Collisions.SetLayerPair(4, 1);
        engine->Collisions.SetLayerPair(4, 7);
    }
};

TEST_F(CombatDemoSceneTest, HoldsWhatTheRocketsLookFor)
{
    ASSERT_NE(FindGameObject("Target"), nullptr) << LoadPrinted;
    EXPECT_EQ(Find<GenericHealth>("Target")->Health, 100.0f);
    EXPECT_EQ(FindGameObject("Target")->GetCollision3D()->MaskLayer, 1);
    EXPECT_EQ(Find<Weap_PickUp_Rocket>("RocketPod")->Projectile, HashName("Proj_PlayerRocket"));
    const PrefabCache::Entry* rocket = PrefabCache::Find(HashName("Proj_PlayerRocket"));
    ASSERT_NE(rocket, nullptr);
    EXPECT_TRUE(PrefabCache::Preload("Explosion_BigHit")) << "the default ExplName";
    GameObject* loose = FindGameObject("LooseRocket");
    ASSERT_NE(loose, nullptr);
    Step();
    EXPECT_FALSE(Find<BasicRocket>("LooseRocket")->TrailHandle.IsEmpty()) << "its Trail carries a TimedDestroy";
    EXPECT_FALSE(Find<TimedDestroy>("Trail")->Active) << "switched on only at the hit";
}

// Two pod rockets and the loose one hit the target, each taking 35 of its 100 health (the last
// leaving exactly 0) and exploding; the dud runs out of time without exploding; in the end the
// rockets, their trails and the explosions have all removed themselves.
TEST_F(CombatDemoSceneTest, RocketsFlyHitTheTargetAndClearAway)
{
    auto* puller =
        static_cast<TestTriggerPuller*>(FindGameObject("RocketPod")->AddComponent(TestTriggerPuller::ClassTypeId));
    puller->PullFrames = {1, 6};
    Step();
    EXPECT_EQ(CountLive("Proj_PlayerRocket"), 1);
    GenericHealth* health = Find<GenericHealth>("Target");
    std::vector<float> healthSeen{health->Health};
    std::vector<int> hitFrames;
    int explosionsSeen = 0;
    int lastExplosions = 0;
    bool dudGoneWithoutExplosion = false;
    for (int i = 0; i < 250; ++i)
    {
        Step();
        if (health->Health != healthSeen.back())
        {
            healthSeen.push_back(health->Health);
            hitFrames.push_back(Frame);
        }
        const int explosions = CountLive("Explosion_BigHit");
        explosionsSeen += std::max(0, explosions - lastExplosions);
        lastExplosions = explosions;
        if (!dudGoneWithoutExplosion && !FindGameObject("DudRocket"))
            dudGoneWithoutExplosion = explosionsSeen == 0 && Frame == 25;
    }
    EXPECT_EQ(healthSeen, (std::vector<float>{100, 65, 30, 0}));
    ASSERT_EQ(hitFrames.size(), 3u);
    EXPECT_LT(hitFrames[0], hitFrames[1]) << "the loose rocket, nearer, hits first";
    EXPECT_EQ(explosionsSeen, 3);
    EXPECT_TRUE(dudGoneWithoutExplosion) << "0.5 s of life at 0.02 s a frame";
    for (const char* gone : {"Proj_PlayerRocket", "LooseRocket", "DudRocket", "Trail", "Explosion_BigHit"})
        EXPECT_EQ(CountLive(gone), 0) << gone;
    std::set<std::string> left;
    for (GameObject& object : engine->Objects.Objects)
        if (object.Alive)
            left.insert(object.Name);
    EXPECT_EQ(left, (std::set<std::string>{"Floor", "Target", "RocketPod"}));
}

} // namespace
